// The picture button of the widget kind: the phases its handler hears for a tap, a release
// outside, a disabled button and a drag taken over by the scroll view it sits in.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace testing_ui;

namespace {

// Joins the phases with single spaces, in the order heard, so that a whole gesture compares as one
// string. No phases give an empty string, which the gesture table uses for a button that hears
// nothing.
std::string phases(const std::vector<Button::TouchEventType>& seen) {
    std::string out;
    for (auto t : seen) {
        if (!out.empty()) out += ' ';
        out += t == Button::TouchEventType::BEGAN   ? "began"
               : t == Button::TouchEventType::MOVED ? "moved"
               : t == Button::TouchEventType::ENDED ? "ended"
                                                    : "cancelled";
    }
    return out;
}

class ButtonTest : public UiTest {
protected:
    // A 40 x 20 button centred at (100, 100), inside a 200 x 100 view onto a 200 x 400 container
    // when inView.
    void make(bool inView) {
        // An ASSERT only leaves make(), not the calling test.
        button = Button::create("box.png");
        ASSERT_NE(button, nullptr);
        button->addTouchEventListener([this](Ref* sender, Button::TouchEventType t) {
            EXPECT_EQ(sender, button);
            seen.push_back(t);
        });
        if (inView) {
            view = ScrollView::create(Size(200, 100));
            view->setDirection(ScrollView::Direction::VERTICAL);
            view->setPosition(0, 50);
            view->setContentSize(Size(200, 400));  // shows the top: container y 300..400
            // The view's bottom edge, y 50, shows container y 300, so 350 appears at 50 + (350 -
            // 300) = 100: the same place on screen as the button without a view.
            button->setPosition(100, 350);
            view->addChild(button);
            scene->addChild(view);
        } else {
            button->setPosition(100, 100);
            scene->addChild(button);
        }
    }
    Button* button = nullptr;
    ScrollView* view = nullptr;
    std::vector<Button::TouchEventType> seen;
};

TEST_F(ButtonTest, TakesThePictureSizeAndAnUnknownPictureMakesNoButton) {
    make(false);
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    // An unknown picture gives null from create(), while a failed load on an existing button
    // returns false and leaves its size as it was.
    EXPECT_EQ(Button::create("no-such-picture.png"), nullptr);
    EXPECT_FALSE(button->loadTextureNormal("no-such-picture.png"));
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
}

// One row of the table. Equal from and to mean a tap, different points a swipe; heard is the text
// phases() must give.
struct Gesture {
    const char* name;
    bool inView;
    bool enabled;
    Vec2 from, to;
    const char* heard;
};
class ButtonGestureTest : public ButtonTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ButtonGestureTest, TellsItsHandlerThePhases) {
    const Gesture& g = GetParam();
    make(g.inView);
    button->setEnabled(g.enabled);
    // The swipe has four moves, hence the four "moved" of ReleasedOutside.
    if (g.from == g.to) tap(g.from);
    else swipe(g.from, g.to, 4);
    EXPECT_EQ(phases(seen), g.heard);
}

// The button covers x 80..120 and y 90..110, so a release at y 160 is outside and a touch at x 150
// misses. In DragInAView the scroll view takes the touch over: the button hears one move, then
// "cancelled", and nothing of the rest.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonGestureTest,
    ::testing::Values(
        Gesture{"Tap", false, true, {100, 100}, {100, 100}, "began ended"},
        Gesture{"ReleasedOutside", false, true, {100, 100}, {100, 160}, "began moved moved moved moved cancelled"},
        Gesture{"Disabled", false, false, {100, 100}, {100, 100}, ""},
        Gesture{"Missed", false, true, {150, 100}, {150, 100}, ""},
        Gesture{"TapInAView", true, true, {100, 100}, {100, 100}, "began ended"},
        Gesture{"DragInAView", true, true, {100, 100}, {100, 140}, "began moved cancelled"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
