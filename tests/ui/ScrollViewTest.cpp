// The scroll view: offsets, bounce, deceleration, touches only inside the view, and a child
// button that gets a tap but not a drag.
#include "engine/ui/ScrollView.h"
#include "UiFixture.h"
#include "engine/ui/ControlButton.h"

using namespace engine;
using namespace testing_ui;

namespace {

// Offsets in these tests are the container's position relative to the view: the 400-high container
// in the 100-high view gives a range from 100 - 400 = -300, with the top showing, to 0, with the
// bottom showing.
class ScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        // The base runs first because it writes box.png, which the button tests load.
        UiTest::SetUp();
        // A 200 x 100 view at (50, 50) onto a 200 x 400 container.
        view = ScrollView::create(Size(200, 100));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setPosition(50, 50);
        view->setContentSize(Size(200, 400));
        scene->addChild(view);
    }
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, StartsShowingTheTopAndKeepsOffsetsInRangeWithoutBounce) {
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_EQ(view->getMinContainerOffset(), Vec2(0, -300));
    // With bounce off even a direct set is clamped: 50 becomes 0 and -1000 becomes -300.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(0, -1000));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesOnTime) {
    view->setContentOffset(Vec2(0, -100), true);
    // Four of the nine frames leave the animation strictly between start and target; the five
    // below complete it.
    frames(4);
    Vec2 mid = view->getContentOffset();
    EXPECT_GT(mid.y, -300);
    EXPECT_LT(mid.y, -100);
    frames(5);  // 0.15 s = 9 frames
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    view->setContentOffsetInDuration(Vec2(0, -200), 1.0f);
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, DragFollowsTheFingerInItsDirectionOnly) {
    // The 80 up is added to the offset, -300 + 80 = -220, while the 30 right is dropped because
    // the view is vertical.
    swipe(Vec2(100, 60), Vec2(130, 140), 8);  // up 80, right 30
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -220));
    // The lift may leave some speed behind, so from here only bounds are checked: no lower than
    // where the drag ended and no higher than 0.
    frames(60);
    EXPECT_EQ(view->getContentOffset().x, 0);
    EXPECT_GE(view->getContentOffset().y, -220) << "a fling keeps it moving up";
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, PullPastTheEdgeSpringsBack) {
    // Touches are sent one by one here, since the finger has to stay down past the edge while
    // frames run.
    touches().touchBegan(1, Vec2(100, 140));
    frames(1);
    touches().touchMoved(1, Vec2(100, 100));  // down 40 at the bottom edge: half of it
    // The offset is -300 - 40 / 2 = -320, and 30 frames with the finger held show that nothing
    // springs back before the release.
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -320));
    touches().touchEnded(1, Vec2(100, 100));
    frames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(ScrollViewTest, FlingDeceleratesAndStopsInsideTheRange) {
    view->setContentOffset(Vec2(0, -300));
    swipe(Vec2(100, 60), Vec2(100, 140), 4);  // 20 units a frame: a fast fling up
    EXPECT_TRUE(view->isDecelerating());
    float last = view->getContentOffset().y;
    frames(10);
    EXPECT_GT(view->getContentOffset().y, last);
    // Far more frames than the fling needs, so the checks below look at the resting place, not at
    // a moment on the way.
    frames(300);
    EXPECT_FALSE(view->isDecelerating());
    EXPECT_LE(view->getContentOffset().y, 0);
    EXPECT_GE(view->getContentOffset().y, -300);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewAreNotItsOwn) {
    // The view covers screen y 50 to 150, so a drag that starts at 200 must leave the offset
    // alone.
    swipe(Vec2(100, 200), Vec2(100, 280), 4);  // above the view
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

// Adds a button inside the scrolled container and counts its taps and cancels, so a test can tell
// which of the two a touch ended as.
class ScrollViewButtonTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        // A button at container (100, 350): on screen at (150, 350 - 300 + 50) = (150, 100).
        button = ControlButton::create(Sprite::create("box.png"));
        button->setPosition(100, 350);
        view->addChild(button);
        button->addHandler(Control::EventType::TOUCH_UP_INSIDE, [this](Ref*, Control::EventType) { ++taps; });
        button->addHandler(Control::EventType::TOUCH_CANCEL, [this](Ref*, Control::EventType) { ++cancels; });
    }
    ControlButton* button = nullptr;
    int taps = 0, cancels = 0;
};

TEST_F(ScrollViewButtonTest, TapReachesTheButtonAndAShakeBelowTheThresholdToo) {
    tap(Vec2(150, 100));
    EXPECT_EQ(taps, 1);
    // The move is 4 across and 6 up, about 7.2 units long, and the unchanged offset below shows
    // that it did not scroll either.
    swipe(Vec2(150, 100), Vec2(154, 106), 3);  // 7 units: still a tap
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewButtonTest, DragScrollsAndCancelsTheButton) {
    // The finger goes down on the button, which spans screen y 90 to 110, and moves up 40: the
    // offset becomes -300 + 40 = -260 and the button gets one cancel in place of a tap.
    swipe(Vec2(150, 95), Vec2(150, 135), 4);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -260));
}

TEST_F(ScrollViewButtonTest, ClippedPartOfAButtonTakesNoTouch) {
    view->setContentOffset(Vec2(0, -250));  // the button now spans screen y 140..160; the view ends at 150
    tap(Vec2(150, 155));
    EXPECT_EQ(taps, 0);
    // This point is on the same button but below the view's top edge at 150, so the tap counts.
    tap(Vec2(150, 145));
    EXPECT_EQ(taps, 1);
    // With clipping off, the point refused above is accepted, which shows that the clipping and
    // not the button's own area turned it away.
    view->setClippingToBounds(false);
    tap(Vec2(150, 155));
    EXPECT_EQ(taps, 2);
}

}  // namespace

namespace {

// The wheel over the view: a notch down shows what lies below, kept in range; outside the view,
// with touch off, or under another view over it, this view does not move.
TEST_F(ScrollViewTest, WheelScrollsInsideTheViewInRange) {
    auto& ed = EventDispatcher::getInstance();
    const Vec2 inside(150, 100), outside(150, 300);
    // One turn of the wheel: where, how far, whether the dispatcher should report it as taken, and
    // the offset afterwards. Steps build on each other, each starting from the offset the last one
    // left.
    struct Step {
        Vec2 at;
        float notches;
        bool taken;
        float offsetY;
    };
    // A notch is worth 60 units: -300 + 60 = -240, ten more notches stop at 0, and two back give
    // -120. The last two steps, outside the view and with no notches, are not taken and leave
    // -120.
    for (const Step& s : {Step{inside, -1, true, -240}, Step{inside, -10, true, 0}, Step{inside, 2, true, -120},
                          Step{outside, 1, false, -120}, Step{inside, 0, false, -120}}) {
        EXPECT_EQ(ed.mouseScrolled(s.at, s.notches), s.taken) << s.notches;
        EXPECT_EQ(view->getContentOffset(), Vec2(0, s.offsetY)) << s.notches;
    }
    view->setTouchEnabled(false);
    EXPECT_FALSE(ed.mouseScrolled(inside, -1));
    view->setTouchEnabled(true);

    auto* over = ScrollView::create(Size(200, 100));
    over->setDirection(ScrollView::Direction::VERTICAL);
    over->setPosition(50, 50);
    over->setContentSize(Size(200, 400));
    // The higher z-order puts this view over the first on the same rectangle, so it alone takes
    // the next notch.
    scene->addChild(over, 1);
    EXPECT_TRUE(ed.mouseScrolled(inside, -1));
    EXPECT_EQ(over->getContentOffset(), Vec2(0, -240));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -120));
    over->removeFromParent();
    // With the cover gone the first view moves again, from -120 to -60.
    EXPECT_TRUE(ed.mouseScrolled(inside, -1));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -60));
}

}  // namespace
