// Key dispatch: front-most first in drawing order, a consumed press stops there, releases reach
// every listener, hidden or detached nodes hear nothing, and the held-key set.
#include "CoreFixture.h"

#include <algorithm>

#include "engine/input/EventListenerKeyboard.h"

using namespace engine;

namespace {

using KeyboardTest = CoreTest;

// Builds a listener that writes each event to the log as name, kind and numeric key code, with a
// trailing "r" for a repeat. The log is captured by reference, so it must outlive the listener;
// the name is copied because callers pass temporaries. The consume flag is what the press handler
// returns.
EventListenerKeyboard* keys(std::vector<std::string>& log, const std::string& name, bool consume) {
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&log, name, consume](KeyCode k, bool repeat) {
        log.push_back(name + ":press" + std::to_string(static_cast<int>(k)) + (repeat ? "r" : ""));
        return consume;
    };
    l->onKeyReleased = [&log, name](KeyCode k) {
        log.push_back(name + ":release" + std::to_string(static_cast<int>(k)));
    };
    return l;
}

// Each case expects back's release before front's, the reverse of the order in which presses
// arrive. In the consuming case back never hears the press but still gets the release.
TEST_F(KeyboardTest, PressesGoFrontMostFirstUntilConsumedAndReleasesReachEveryone) {
    struct Case {
        bool frontConsumes;
        std::vector<std::string> expected;
    };
    const int space = static_cast<int>(KeyCode::Space);
    const std::string p = std::to_string(space);
    for (const Case& c : {Case{false, {"front:press" + p, "back:press" + p, "back:release" + p, "front:release" + p}},
                          Case{true, {"front:press" + p, "back:release" + p, "front:release" + p}}}) {
        std::vector<std::string> log;
        auto& ed = EventDispatcher::getInstance();
        // A listener left from the previous case would write to that case's log, which has already
        // been destroyed.
        ed.removeAllEventListeners();
        auto* back = Node::create();
        auto* front = Node::create();
        scene->addChild(front, 5);
        scene->addChild(back, 1);
        // Registered back-to-front so the order cannot come from registration.
        ed.addKeyboardListener(keys(log, "back", false), back);
        ed.addKeyboardListener(keys(log, "front", c.frontConsumes), front);
        // The return value tells whether a listener consumed the press; the key counts as held
        // either way.
        EXPECT_EQ(ed.keyPressed(KeyCode::Space), c.frontConsumes);
        EXPECT_TRUE(ed.isKeyDown(KeyCode::Space));
        ed.keyReleased(KeyCode::Space);
        EXPECT_FALSE(ed.isKeyDown(KeyCode::Space));
        EXPECT_EQ(log, c.expected);
        scene->removeAllChildren();
    }
}

// Every listener here would consume the press, so a false return from keyPressed shows that none
// of them was reached.
TEST_F(KeyboardTest, HiddenDetachedAndRemovedNodesHearNoPress) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* hiddenParent = Node::create();
    auto* hidden = Node::create();
    hiddenParent->addChild(hidden);
    hiddenParent->setVisible(false);
    scene->addChild(hiddenParent, 3);
    // No parent holds this node, so the RefPtr keeps it alive for the test.
    RefPtr<Node> detached(Node::create());
    auto* gone = Node::create();
    scene->addChild(gone, 4);
    ed.addKeyboardListener(keys(log, "hidden", true), hidden);
    ed.addKeyboardListener(keys(log, "detached", true), detached.get());
    ed.addKeyboardListener(keys(log, "gone", true), gone);
    // The scene has no listener of its own; the call is aimed at the nodes below it, hidden and
    // gone. Hidden gets a new listener afterwards, so its silence comes from the invisible parent
    // and not from this removal.
    ed.removeEventListenersForTarget(scene, true);
    ed.addKeyboardListener(keys(log, "hidden", true), hidden);
    EXPECT_FALSE(ed.keyPressed(KeyCode::Enter));
    EXPECT_EQ(ed.frontKeyboardListener(), nullptr);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](auto& l) { return l.find("press") != std::string::npos; }));
}

TEST_F(KeyboardTest, ReleaseAllKeysEndsEveryHoldOnceAndRepeatsAreFlagged) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* n = Node::create();
    scene->addChild(n);
    auto* l = keys(log, "n", true);
    ed.addKeyboardListener(l, n);
    EXPECT_EQ(ed.frontKeyboardListener(), l);
    ed.keyPressed(KeyCode::Ctrl);
    // A repeat is delivered and flagged but does not open a second hold: Ctrl is pressed twice and
    // released once.
    ed.keyPressed(KeyCode::Ctrl, true);
    ed.keyPressed(KeyCode::Right);
    ed.releaseAllKeys();
    // Nothing is held by now, so the second call adds nothing to the log.
    ed.releaseAllKeys();
    ed.keyReleased(KeyCode::Right);  // not down: no second release
    const std::string ctrl = std::to_string(static_cast<int>(KeyCode::Ctrl));
    const std::string right = std::to_string(static_cast<int>(KeyCode::Right));
    EXPECT_EQ(log, (std::vector<std::string>{"n:press" + ctrl, "n:press" + ctrl + "r", "n:press" + right,
                                             "n:release" + right, "n:release" + ctrl}));
    EXPECT_FALSE(ed.isKeyDown(KeyCode::Ctrl));
}

}  // namespace
