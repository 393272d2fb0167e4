/*
 * Sends touches straight to the dispatcher and checks which listeners hear them, in what order,
 * and who is left out. Each listener writes its name and the event to a log; whether it claims the
 * touch decides if it hears the later events, and whether it also swallows decides if those behind
 * it hear anything. A touch is followed by its id from began to ended, so tests that send a second
 * touch use a new id. The last two tests change the tree or the scene around a dispatch.
 */
#include "CoreFixture.h"

#include "engine/input/Touch.h"
#include "engine/scene/TransitionScene.h"

using namespace engine;

namespace {

using TouchTestF = CoreTest;

// The log is captured by reference and must outlive the listener; name and claim are copied. Claim
// is the answer to began, while swallow is a setting on the listener and counts only when the
// touch is claimed.
EventListenerTouchOneByOne* recorder(std::vector<std::string>& log, const std::string& name, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, claim](Touch*) {
        log.push_back(name + ":began");
        return claim;
    };
    l->onTouchMoved = [&log, name](Touch*) { log.push_back(name + ":moved"); };
    l->onTouchEnded = [&log, name](Touch*) { log.push_back(name + ":ended"); };
    l->onTouchCancelled = [&log, name](Touch*) { log.push_back(name + ":cancelled"); };
    return l;
}

// Both the positive pair and the node pair are registered against their expected order, so neither
// order can come from registration. Nobody swallows, so all five claim the touch, and the end
// reaches them in the same order as the start.
TEST_F(TouchTestF, OrderIsNegativeFixedThenFrontMostThenPositive) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* back = Node::create();
    auto* front = Node::create();
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    ed.addEventListenerWithFixedPriority(recorder(log, "pos2", true, false), 2);
    ed.addEventListenerWithFixedPriority(recorder(log, "pos1", true, false), 1);
    ed.addEventListenerWithSceneGraphPriority(recorder(log, "back", true, false), back);
    ed.addEventListenerWithSceneGraphPriority(recorder(log, "front", true, false), front);
    ed.addEventListenerWithFixedPriority(recorder(log, "neg", true, false), -5);
    ed.touchBegan(1, {10, 10});
    ed.touchEnded(1, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"neg:began", "front:began", "back:began", "pos1:began", "pos2:began",
                                             "neg:ended", "front:ended", "back:ended", "pos1:ended", "pos2:ended"}));
}

// Listener a would swallow but declines, so the touch passes on to b and a hears no more of it.
// Then b claims and swallows it, which leaves late with nothing.
TEST_F(TouchTestF, SwallowingStopsLaterListenersOnlyWhenClaimed) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* a = Node::create();
    auto* b = Node::create();
    scene->addChild(b, 1);
    scene->addChild(a, 2);
    ed.addEventListenerWithSceneGraphPriority(recorder(log, "a", false, true), a);  // declines
    ed.addEventListenerWithSceneGraphPriority(recorder(log, "b", true, true), b);
    ed.addEventListenerWithFixedPriority(recorder(log, "late", true, false), 10);
    ed.touchBegan(1, {0, 0});
    ed.touchMoved(1, {5, 0});
    ed.touchEnded(1, {5, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "b:moved", "b:ended"}));
}

TEST_F(TouchTestF, FixedPriorityRequestKeepsSceneGraphOrder) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* dialogButton = Node::create();
    scene->addChild(dialogButton, 10);
    auto* l = recorder(log, "button", true, true);
    ed.addEventListenerWithSceneGraphPriority(l, dialogButton);
    ed.setPriority(l, 100);  // ignored: stays in front of the fixed listener below
    ed.addEventListenerWithFixedPriority(recorder(log, "modal", true, true), -1);
    ed.addEventListenerWithFixedPriority(recorder(log, "after", true, true), 1);
    ed.touchBegan(1, {0, 0});
    // The fixed listener at -1 comes before all scene-graph ones and swallows the touch, so the
    // button stays silent.
    EXPECT_EQ(log, (std::vector<std::string>{"modal:began"}));
    log.clear();
    ed.removeAllEventListeners();
    ed.addEventListenerWithSceneGraphPriority(l, dialogButton);
    ed.setPriority(l, 100);
    ed.addEventListenerWithFixedPriority(recorder(log, "after", true, true), 1);
    // Touch 1 has not ended, so the second round uses a new id. Had the priority of 100 been
    // taken, the listener at 1 would have come first.
    ed.touchBegan(2, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"button:began"}));
}

// Two separate reasons for silence are tested, each with its own touch id: first an ancestor is
// hidden, then the node is out of the tree while its parent is visible again.
TEST_F(TouchTestF, InvisibleAncestorOrDetachedNodeGetsNothing) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    ed.addEventListenerWithSceneGraphPriority(recorder(log, "child", true, false), child);
    parent->setVisible(false);
    ed.touchBegan(1, {0, 0});
    EXPECT_TRUE(log.empty());
    parent->setVisible(true);
    child->retain();
    // Without cleanup the listener stays registered, so the silence comes from the node being
    // detached.
    child->removeFromParentAndCleanup(false);
    ed.touchBegan(2, {0, 0});
    EXPECT_TRUE(log.empty());
    child->release();
}

TEST_F(TouchTestF, RemovalDuringDispatchIsSafe) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* first = Node::create();
    auto* second = Node::create();
    scene->addChild(second, 1);
    scene->addChild(first, 2);
    auto* l2 = recorder(log, "second", true, false);
    auto* l1 = EventListenerTouchOneByOne::create();
    l1->onTouchBegan = [&](Touch*) {
        log.push_back("first:began");
        // The second listener is still waiting its turn in this very dispatch and must be skipped.
        second->removeFromParent();  // its listener goes with it
        first->removeFromParent();   // and this one's own node too
        // The touch is claimed, yet no ended follows, since the listener left along with its node.
        return true;
    };
    ed.addEventListenerWithSceneGraphPriority(l1, first);
    ed.addEventListenerWithSceneGraphPriority(l2, second);
    ed.touchBegan(1, {0, 0});
    ed.touchEnded(1, {0, 0});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:began"}));
    EXPECT_EQ(ed.listenerCount(), 0u);
}

// The target is already in the incoming scene and its listener is registered, yet it hears nothing
// until the fade is over.
TEST_F(TouchTestF, NoTouchesDuringTransitionAndItsLifecycleRuns) {
    std::vector<std::string> log;
    auto& ed = EventDispatcher::getInstance();
    auto* next = Scene::create();
    auto* target = Node::create();
    next->addChild(target);
    ed.addEventListenerWithSceneGraphPriority(recorder(log, "next", true, false), target);
    Director::getInstance().replaceScene(TransitionFade::create(1.0f, next));
    // The scene change takes effect on a frame, so the transition has to be stepped into first.
    frames(2);
    EXPECT_TRUE(Director::getInstance().isInTransition());
    ed.touchBegan(1, {0, 0});
    EXPECT_TRUE(log.empty());
    // The 1 s fade takes 60 frames; with the 2 already run this makes 63, safely past its end.
    frames(61);
    EXPECT_FALSE(Director::getInstance().isInTransition());
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    ed.touchBegan(2, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"next:began"}));
}

}  // namespace
