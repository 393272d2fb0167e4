/*
 * Checks the node tree by letting nodes write their lifecycle and draw calls to a log and
 * comparing the order. The fixture's scene is already running, so adding a node to it triggers the
 * enter calls at once, while scene changes and autoreleased nodes need a frame to settle. Other
 * tests count timer ticks or destructor calls, or compare displayed opacity, colour and transforms
 * with worked values. Logs and counters are locals captured by pointer or reference, so nodes that
 * report to them must be gone or silent before the test returns.
 */
#include "CoreFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"

using namespace engine;

namespace {

// Enter and finish call the base first and log afterwards, so children reached by the base call
// log before their parent; exit logs before the base runs.
struct Probe : Node {
    // The node is returned autoreleased: unless a parent takes it, it dies at the end of the
    // frame. The log pointer is set here, before any event can use it.
    static Probe* make(std::vector<std::string>* log, std::string name) {
        auto* p = new Probe();
        p->log_ = log;
        p->setName(std::move(name));
        p->autorelease();
        return p;
    }
    void onEnter() override {
        Node::onEnter();
        log_->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(getName() + ":finish");
    }
    void onExit() override {
        log_->push_back(getName() + ":exit");
        Node::onExit();
    }
    void draw(Renderer&, const AffineTransform&) override { log_->push_back(getName() + ":draw"); }
    std::vector<std::string>* log_;
};

struct NullRenderer : Renderer {
    void drawSolidRect(const Rect&, const AffineTransform&, Color4B) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

using NodeTestF = CoreTest;

// Negative orders draw before the parent itself, the rest after it. At -1 come e and b, then p,
// then d at 0, then a and c at 1 in the order they were added.
TEST_F(NodeTestF, DrawsByZOrderThenArrival) {
    std::vector<std::string> log;
    auto* parent = Probe::make(&log, "p");
    parent->addChild(Probe::make(&log, "a"), 1);
    parent->addChild(Probe::make(&log, "b"), -1);
    parent->addChild(Probe::make(&log, "c"), 1);
    parent->addChild(Probe::make(&log, "d"), 0);
    Node* e = Probe::make(&log, "e");
    parent->addChild(e, -1);
    parent->reorderChild(parent->getChildByName("b"), -1);  // reorder moves b after e
    NullRenderer r;
    parent->visit(r, AffineTransform::IDENTITY);
    EXPECT_EQ(log, (std::vector<std::string>{"e:draw", "b:draw", "p:draw", "d:draw", "a:draw", "c:draw"}));
}

TEST_F(NodeTestF, AddingToRunningParentEntersAndFinishesAtOnce) {
    std::vector<std::string> log;
    auto* child = Probe::make(&log, "c");
    scene->addChild(child);
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "c:finish"}));
    EXPECT_TRUE(child->isRunning());
    child->removeFromParent();
    EXPECT_EQ(log.back(), "c:exit");
}

TEST_F(NodeTestF, ChildAddedDuringParentEnterFinishesOnceWithIt) {
    std::vector<std::string> log;
    struct Parent : Probe {
        void onEnter() override {
            Probe::onEnter();
            // The base onEnter has already run, so p counts as running and the kid enters at once.
            // Its finish is held back until p's own, or it would arrive twice.
            addChild(Probe::make(log_, "kid"));
        }
    };
    auto* p = new Parent();
    p->log_ = &log;
    p->setName("p");
    p->autorelease();
    scene->addChild(p);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "kid:enter", "kid:finish", "p:finish"}));
    p->removeFromParent();  // exits log into `log`, which dies with this test
}

// The lone node has only its autoreleased reference, so the frame's end destroys it. The scene
// holds the other one, and removing it destroys it immediately, with no further frame.
TEST_F(NodeTestF, UnattachedNodeDiesAtFrameEndAttachedOneLives) {
    int deaths = 0;
    struct Mortal : Node {
        int* d;
        ~Mortal() override { ++*d; }
    };
    auto* lone = new Mortal();
    lone->d = &deaths;
    lone->autorelease();
    auto* kept = new Mortal();
    kept->d = &deaths;
    kept->autorelease();
    scene->addChild(kept);
    frames(1);
    EXPECT_EQ(deaths, 1);
    scene->removeChild(kept);
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTestF, RemovalWithCleanupStopsActionsOfWholeSubtree) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frames(2);
    EXPECT_GT(ticks, 0);
    // Removal would drop the last reference, so this one carries the parent over to the second
    // addChild.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    int before = ticks;
    // Back in a running tree, a timer that was merely paused would tick again; the unchanged count
    // shows that cleanup removed it from the child too.
    scene->addChild(parent);
    parent->release();
    frames(3);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTestF, OpacityCascadesOnlyThroughEnabledNodesIncludingLaterChildren) {
    auto* root = Node::create();
    auto* mid = Node::create();
    root->addChild(mid);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    auto* leaf = Node::create();
    mid->addChild(leaf);  // mid does not cascade
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    // Turning the cascade on updates children that are already there: leaf goes from 255 to 128
    // without being touched.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    auto* late = Node::create();
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    root->setCascadeColorEnabled(true);
    root->setColor({100, 200, 50});
    EXPECT_EQ(mid->getDisplayedColor(), (Color3B{100, 200, 50}));
    // Opacity and colour cascade separately: mid passes on opacity only, so leaf keeps its white.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(NodeTestF, TransformsConvertBothWays) {
    auto* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise
    auto* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's anchor is at (10, 0) in the parent. Scale 2 gives (20, 0), the clockwise quarter
    // turn (0, -20), and the parent's position (100, 180).
    Vec2 w = child->convertToWorldSpaceAR(Vec2::ZERO);
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 180, 1e-3);  // +x of the parent points down after a clockwise quarter turn
    Vec2 back = child->convertToNodeSpaceAR(w);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // The box is in the parent's space, so the parent's scale and rotation play no part: 10 - 0.5
    // * 10 = 5 and 0 - 0.5 * 10 = -5.
    Rect box = child->getBoundingBox();
    EXPECT_EQ(box, Rect(5, -5, 10, 10));
}

TEST_F(NodeTestF, ReplaceSceneExitsOldAndCleansUp) {
    std::vector<std::string> log;
    auto* a = Probe::make(&log, "a");
    scene->addChild(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "t");
    auto* next = Scene::create();
    next->addChild(Probe::make(&log, "b"));
    Director::getInstance().replaceScene(next);
    // The swap waits for the next frame, so clearing here drops only a's entries from when it was
    // added.
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:exit", "b:enter", "b:finish"}));
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    int before = ticks;
    frames(2);
    EXPECT_EQ(ticks, before);
    Director::getInstance().reset();  // b's exit logs into `log`, which dies with this test
}

// The width stays at 640 and the height follows the frame's shape: 480 * 640 / 320 = 960, and 1624
// * 640 / 750 = 1385.81.
TEST(Director, FixedWidthDesignResolution) {
    auto& d = Director::getInstance();
    d.setDesignResolutionSize(640, 1136);
    d.setFrameSize(320, 480);  // 2:3
    EXPECT_FLOAT_EQ(d.getVisibleSize().width, 640);
    EXPECT_FLOAT_EQ(d.getVisibleSize().height, 960);
    d.setFrameSize(750, 1624);
    EXPECT_NEAR(d.getVisibleSize().height, 1385.81f, 0.01f);
    // The Director outlives this test, so the frame goes back to the design size.
    d.setFrameSize(640, 1136);
}

}  // namespace
