// Scene-graph costs the game's busiest frames depend on.
#include <benchmark/benchmark.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Draws nothing and counts rectangles, so a visit is timed without the cost of real drawing.
struct CountingRenderer : Renderer {
    std::size_t quads = 0;
    void drawSolidRect(const Rect&, const AffineTransform&, Color4B) override { ++quads; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

struct Box : Node {
    void draw(Renderer& r, const AffineTransform& t) override { r.drawSolidRect(Rect(0, 0, 10, 10), t, {}); }
};

// Clears the nodes and listeners an earlier case may have left, then steps one frame so that the
// scene's start stays outside the timing.
Scene* freshScene() {
    Director::getInstance().reset();
    EventDispatcher::getInstance().removeAllEventListeners();
    Scene* s = Scene::create();
    Director::getInstance().runWithScene(s);
    Director::getInstance().mainLoop(1.0 / 60);
    return s;
}

// 50 groups of 100 boxes make the 5000 drawn nodes. The z-orders cycle (0 to 4 inside a group, 0
// to 2 among groups), so the order of adding is not the order of drawing.
void BM_Visit5000Nodes(benchmark::State& state) {
    Scene* s = freshScene();
    for (int i = 0; i < 50; ++i) {
        auto* group = Node::create();
        group->setPosition(static_cast<float>(i), 0);
        for (int j = 0; j < 100; ++j) {
            auto* b = new Box();
            b->autorelease();
            b->setPosition(static_cast<float>(j), static_cast<float>(i));
            // Angles run from 0 to 6, so six boxes in seven need a real rotation.
            b->setRotation(static_cast<float>(j % 7));
            group->addChild(b, j % 5);
        }
        s->addChild(group, i % 3);
    }
    CountingRenderer r;
    for (auto _ : state) s->visit(r, AffineTransform::IDENTITY);
    benchmark::DoNotOptimize(r.quads);
    Director::getInstance().reset();
}
BENCHMARK(BM_Visit5000Nodes);

void BM_TouchThrough200Listeners(benchmark::State& state) {
    Scene* s = freshScene();
    auto& ed = EventDispatcher::getInstance();
    for (int i = 0; i < 200; ++i) {
        auto* n = Node::create();
        s->addChild(n, i % 10);
        auto* l = EventListenerTouchOneByOne::create();
        // Refusing the touch keeps any listener from claiming it, so it is offered on to the next
        // one.
        l->onTouchBegan = [](Touch*) { return false; };
        ed.addEventListenerWithSceneGraphPriority(l, n);
    }
    for (auto _ : state) {
        // Begin and end use the same id, so each iteration leaves no touch open for the next.
        ed.touchBegan(1, {100, 100});
        ed.touchEnded(1, {100, 100});
    }
    Director::getInstance().reset();
    ed.removeAllEventListeners();
}
BENCHMARK(BM_TouchThrough200Listeners);

void BM_Run1000ActionsOneFrame(benchmark::State& state) {
    Scene* s = freshScene();
    for (int i = 0; i < 1000; ++i) {
        auto* n = Node::create();
        s->addChild(n);
        // One second right and one second back, for ever: no action finishes, so the load stays at
        // 1000 however many iterations run.
        n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1, {10, 0}), MoveBy::create(1, {-10, 0}))));
    }
    Director::getInstance().mainLoop(1.0 / 60);
    auto& am = Director::getInstance().getActionManager();
    // Steps the actions alone, without visiting or drawing the scene.
    for (auto _ : state) am.update(1.0f / 60);
    Director::getInstance().reset();
}
BENCHMARK(BM_Run1000ActionsOneFrame);

}  // namespace

BENCHMARK_MAIN();
