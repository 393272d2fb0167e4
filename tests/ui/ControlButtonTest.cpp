// The button control: events in order along a touch's path, looks per state, zoom while
// pressed, and the touches it must not claim.
#include "engine/ui/ControlButton.h"
#include "UiFixture.h"

using namespace engine;
using namespace testing_ui;

namespace {

using E = Control::EventType;

// Names a single event. Event types can be combined with |, and a combined value matches no case
// and comes out as "?".
const char* name(E e) {
    switch (e) {
    case E::TOUCH_DOWN: return "down";
    case E::DRAG_INSIDE: return "drag-inside";
    case E::DRAG_OUTSIDE: return "drag-outside";
    case E::DRAG_ENTER: return "drag-enter";
    case E::DRAG_EXIT: return "drag-exit";
    case E::TOUCH_UP_INSIDE: return "up-inside";
    case E::TOUCH_UP_OUTSIDE: return "up-outside";
    case E::TOUCH_CANCEL: return "cancel";
    case E::VALUE_CHANGED: return "value-changed";
    }
    return "?";
}

// The mask for one handler that hears the whole life of a touch. VALUE_CHANGED is not in it, so
// such an event would not be recorded.
constexpr E kAll = E::TOUCH_DOWN | E::DRAG_INSIDE | E::DRAG_OUTSIDE | E::DRAG_ENTER | E::DRAG_EXIT |
                   E::TOUCH_UP_INSIDE | E::TOUCH_UP_OUTSIDE | E::TOUCH_CANCEL;

class ControlButtonTest : public UiTest {
protected:
    // The base class goes first, since the scene used here is not made in this method. One handler
    // takes the whole mask, so events keeps the order across the different types.
    void SetUp() override {
        UiTest::SetUp();
        button = ControlButton::create(Sprite::create("box.png"));
        button->setPosition(100, 100);  // covers x 80..120, y 90..110
        scene->addChild(button);
        button->addHandler(kAll, [this](Ref*, E e) { events.push_back(name(e)); });
    }
    ControlButton* button = nullptr;
    std::vector<std::string> events;
};

// A touch path and the events it must cause. At least one point is needed, as the first is read
// without a check.
struct PathCase {
    const char* name;
    char end;                  // 'e' ended, 'c' cancelled
    std::vector<Vec2> points;  // began, moves..., last = end point
    std::vector<std::string> expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as PathCase;
// it makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class ButtonPathTest : public ControlButtonTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ButtonPathTest, EventsFollowTheTouch) {
    const PathCase& c = GetParam();
    touches().touchBegan(1, c.points.front());
    // The first and last points are not moves: five points give three moves, two give none.
    for (std::size_t i = 1; i + 1 < c.points.size(); ++i) touches().touchMoved(1, c.points[i]);
    if (c.end == 'e') touches().touchEnded(1, c.points.back());
    else touches().touchCancelled(1, c.points.back());
    EXPECT_EQ(events, c.expected);
    // Holds for each path, also for a cancelled touch and one released outside: no path may leave
    // the button looking pressed.
    EXPECT_FALSE(button->isHighlighted());
}

// The first two lie within x 80..120 and y 90..110, the third is 80 to the right of the edge.
const Vec2 kIn{100, 100}, kIn2{110, 105}, kOut{200, 100};

// In "drag out and release" the first move stays inside (drag-inside), the second crosses the edge
// (drag-exit alone), the third is already outside (drag-outside), and the release gives
// up-outside. In "down outside" the touch was not claimed when it began, so moving onto the button
// later gives no event.
INSTANTIATE_TEST_SUITE_P(
    Paths, ButtonPathTest,
    ::testing::Values(
        PathCase{"tap", 'e', {kIn, kIn}, {"down", "up-inside"}},
        PathCase{"drag inside", 'e', {kIn, kIn2, kIn2}, {"down", "drag-inside", "up-inside"}},
        PathCase{"drag out and release",
                 'e',
                 {kIn, kIn2, kOut, kOut, kOut},
                 {"down", "drag-inside", "drag-exit", "drag-outside", "up-outside"}},
        PathCase{"out and back", 'e', {kIn, kOut, kIn2, kIn2}, {"down", "drag-exit", "drag-enter", "up-inside"}},
        PathCase{"cancelled", 'c', {kIn, kIn2, kIn2}, {"down", "drag-inside", "cancel"}},
        PathCase{"down outside", 'e', {kOut, kIn, kIn}, {}}),
    [](const ::testing::TestParamInfo<PathCase>& p) {
        // GoogleTest does not accept spaces in these names, so "drag out and release" becomes
        // "drag_out_and_release". Names must still differ after this. The cast is needed because
        // isalnum() is undefined for negative values.
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ControlButtonTest, DisabledOrHiddenButtonClaimsNoTouch) {
    std::vector<std::string> behind;
    auto* back = EventListenerTouchOneByOne::create();
    // Claims whatever touch reaches it, so the size of behind tells how many touches the button
    // let pass.
    back->onTouchBegan = [&](Touch*) {
        behind.push_back("began");
        return true;
    };
    touches().addEventListenerWithFixedPriority(back, 1);

    button->setEnabled(false);
    tap(kIn);
    button->setEnabled(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    // Removing the button from the scene gives up the tree's reference; this one keeps it alive
    // until holder has taken it.
    button->retain();
    button->removeFromParent();
    holder->addChild(button);
    button->release();
    // Hides the parent, not the button, whose own flag stays set: the button must take its
    // ancestors into account.
    holder->setVisible(false);
    tap(kIn);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(behind.size(), 2u) << "the touches go on to the listener behind";
    holder->setVisible(true);
    tap(kIn);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-inside"}));
    // The two are the earlier taps; the third one reached the button only.
    EXPECT_EQ(behind.size(), 2u) << "a claimed touch is swallowed";
}

TEST_F(ControlButtonTest, LooksFollowTheState) {
    // Fetched before any other look is set, while the button is in its normal state. Some of the
    // sprites below share a picture, so the checks compare pointers, not images.
    Sprite* normal = button->getBackgroundSprite();
    Sprite* pressed = Sprite::create("box_on.png");
    Sprite* off = Sprite::create("box.png");
    Sprite* chosen = Sprite::create("box_on.png");
    button->setBackgroundSpriteForState(pressed, Control::State::HIGHLIGHTED);
    button->setBackgroundSpriteForState(off, Control::State::DISABLED);
    button->setBackgroundSpriteForState(chosen, Control::State::SELECTED);
    EXPECT_EQ(button->getBackgroundSprite(), normal);
    touches().touchBegan(1, kIn);
    EXPECT_EQ(button->getState(), Control::State::HIGHLIGHTED);
    EXPECT_EQ(button->getBackgroundSprite(), pressed);
    touches().touchEnded(1, kIn);
    EXPECT_EQ(button->getBackgroundSprite(), normal);
    button->setSelected(true);
    EXPECT_EQ(button->getBackgroundSprite(), chosen);
    // The button is still selected at this point, so the check shows that the disabled look wins
    // over the selected one.
    button->setEnabled(false);
    EXPECT_EQ(button->getBackgroundSprite(), off);
    // Just the sprite of the current state is in the tree; the one it replaced has no parent.
    EXPECT_EQ(off->getParent(), button);
    EXPECT_EQ(normal->getParent(), nullptr);
}

TEST_F(ControlButtonTest, PreferredSizeSetsTheHitAreaAndStretchesTheBackground) {
    button->setPreferredSize(Size(100, 100));  // now x 50..150, y 50..150
    EXPECT_EQ(button->getContentSize(), Size(100, 100));
    EXPECT_EQ(button->getBackgroundSprite()->getContentSize(), Size(100, 100));
    // This point is outside the old area of x 80..120 and y 90..110, so the tap can only be heard
    // if the hit area has grown.
    tap(Vec2(140, 140));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-inside"}));
}

TEST_F(ControlButtonTest, ZoomsWhilePressedAndComesBack) {
    // Starting from 2 shows that the zoom multiplies the scale already set: 2 x 1.1 = 2.2, and the
    // release returns to 2, not to 1.
    button->setScale(2);
    touches().touchBegan(1, kIn);
    // The scale is checked after a few frames to give the zoom time to finish.
    frames(5);
    EXPECT_FLOAT_EQ(button->getScale(), 2.2f);
    touches().touchEnded(1, kIn);
    frames(5);
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    button->setZoomOnTouchDown(false);
    touches().touchBegan(1, kIn);
    frames(5);
    EXPECT_FLOAT_EQ(button->getScale(), 2.0f);
    touches().touchEnded(1, kIn);
}

// A target whose handler takes the sender out of the tree while the button is still delivering the
// event, so the button must survive its own removal until that is done.
struct Owner : Ref {
    int taps = 0;
    void onTap(Ref* sender, Control::EventType) {
        ++taps;
        static_cast<Node*>(sender)->removeFromParent();  // closing a dialog from its own button
    }
};

TEST_F(ControlButtonTest, TargetHandlerMayRemoveTheButton) {
    Owner owner;
    // The cast turns a method of Owner into the general handler type, which is valid only because
    // the target passed with it really is an Owner.
    button->addTargetWithActionForControlEvents(&owner, static_cast<Control::Handler>(&Owner::onTap),
                                                E::TOUCH_UP_INSIDE);
    tap(kIn);
    EXPECT_EQ(owner.taps, 1);
    frames(1);
    // Taps where the button was; the count must stay at 1.
    tap(kIn);
    EXPECT_EQ(owner.taps, 1);
}

TEST_F(ControlButtonTest, TitleUsesTheDefaultFontAndSizesTheButton) {
    // A font with just the two letters the titles need, "O" (79) and "K" (75), each advancing by
    // 12, so "OK" is 24 wide and one line is 20 high.
    writePNG("fonts/f.png", 16, 16, [](int, int) { return testing_render::rgb(255, 255, 255); });
    writeText("fonts/f.fnt", "info size=20\ncommon lineHeight=20 base=16\npage id=0 file=\"f.png\"\n"
                             "char id=79 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12\n"
                             "char id=75 x=0 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12\n");
    // The default is static and would reach buttons made later, so it is changed again right after
    // the one create() that needs it.
    ControlButton::setDefaultTitleFont("fonts/f.fnt");
    ControlButton* b = ControlButton::create("OK", Sprite::create("box.png"));
    ControlButton::setDefaultTitleFont("");
    ASSERT_NE(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getTitleLabel()->getString(), "OK");
    EXPECT_EQ(b->getContentSize(), Size(48, 24));  // 24 + 2 x 12 margin wide, 20 + 2 x 2 high
    // Replaces the title for one state only; the normal title must come back when the highlight
    // ends.
    b->setTitleForState("KO", Control::State::HIGHLIGHTED);
    b->setHighlighted(true);
    EXPECT_EQ(b->getTitleLabel()->getString(), "KO");
    b->setHighlighted(false);
    EXPECT_EQ(b->getTitleLabel()->getString(), "OK");
    // The font is made for size 20, so size 10 halves the title from 24 x 20 to 12 x 10.
    b->setTitleTTFSizeForState(10, Control::State::NORMAL);
    EXPECT_EQ(b->getTitleLabel()->getContentSize(), Size(12, 10));
}

}  // namespace
