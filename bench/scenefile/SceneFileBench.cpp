// Reading a scene file, against building the same tree in code, and one frame of a timeline.
// A dialog's file is read each time it opens, in the frame of the tap: reading a file larger
// than any the game has (the menu layer has about 60 nodes) must take well under a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "common/BenchGoals.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneParser.h"
#include "engine/scenefile/SceneReader.h"

namespace {

constexpr int kGroups = 24;
constexpr int kSprites = 6;

// About the size of the menu layer: 24 groups of a node, a colour layer and six sprites (some
// 190 nodes), and a timeline per group.
const std::string& sceneText() {
    static const std::string text = [] {
        std::string s = "autoplay = t0\nLayer root {\n";
        for (int g = 0; g < kGroups; ++g) {
            std::string G = std::to_string(g);
            s += "    Node group" + G + " {\n        position = " + std::to_string(10 + g) +
                 ", 40 from topLeft\n"
                 "        anchor = 0.5, 0.5\n        tag = " +
                 G + "\n";
            s += "        LayerColor shade" + G + " { size = 100, 40; color = \"#5B3E47\"; opacity = 120 }\n";
            for (int i = 0; i < kSprites; ++i) {
                std::string I = G + "_" + std::to_string(i);
                s += "        Sprite s" + I + " { position = " + std::to_string(i * 20) +
                     ", 4; scale = 0.5; rotation = 15; opacity = 200; color = 255, 200, 220; tag = " +
                     std::to_string(i + 1) + " }\n";
            }
            s += "    }\n";
        }
        s += "}\n";
        for (int g = 0; g < kGroups; ++g) {
            std::string G = std::to_string(g);
            s += "timeline t" + G + " {\n    duration = 1\n    track group" + G +
                 " position { 0 = 0, 0; 1 = 100, 50 ease sineOut }\n    track shade" + G +
                 " opacity { 0 = 0; 1 = 255 }\n    track s" + G + "_0 visible { 0.5 = false }\n}\n";
        }
        return s;
    }();
    return text;
}

void BM_SceneParse(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        auto r = engine::SceneParser::parse(text);
        benchmark::DoNotOptimize(r.ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sceneText().size()));
}
BENCHMARK(BM_SceneParse);

void BM_SceneRead(benchmark::State& state) {
    const std::string& text = sceneText();
    for (auto _ : state) {
        engine::SceneReader reader;
        engine::RefPtr<engine::Node> root(reader.readString(text, "bench.ccbi"));
        if (!root) state.SkipWithError("the file did not read");
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_SceneRead);

// The same nodes with the same properties, made by code.
void BM_SceneByCode(benchmark::State& state) {
    for (auto _ : state) {
        engine::RefPtr<engine::Layer> root(engine::Layer::create());
        engine::Size win = root->getContentSize();
        for (int g = 0; g < kGroups; ++g) {
            engine::Node* group = engine::Node::create();
            group->setName("group" + std::to_string(g));
            group->setPosition(static_cast<float>(10 + g), win.height - 40);
            group->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            group->setTag(g);
            auto* shade = engine::LayerColor::create();
            shade->setName("shade" + std::to_string(g));
            shade->setContentSize(engine::Size(100, 40));
            shade->setColor(engine::Color3B{0x5B, 0x3E, 0x47});
            shade->setOpacity(120);
            group->addChild(shade);
            for (int i = 0; i < kSprites; ++i) {
                auto* s = engine::Sprite::create();
                s->setName("s" + std::to_string(g) + "_" + std::to_string(i));
                s->setPosition(static_cast<float>(i * 20), 4);
                s->setScale(0.5f);
                s->setRotation(15);
                s->setOpacity(200);
                s->setColor(engine::Color3B{255, 200, 220});
                s->setTag(i + 1);
                group->addChild(s);
            }
            root->addChild(group);
        }
        benchmark::DoNotOptimize(root.get());
        root.reset();
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_SceneByCode);

// Every timeline of the file running at once would be 24 managers; one manager steps one
// timeline of three tracks per frame: the cost of a frame of a typical dialog animation.
void BM_TimelineFrame(benchmark::State& state) {
    engine::SceneReader reader;
    engine::RefPtr<engine::Node> root(reader.readString(sceneText(), "bench.ccbi"));
    engine::AnimationManager* m = reader.getAnimationManager();
    m->runTimeline("t0");
    int frame = 0;
    for (auto _ : state) {
        m->update(1.0f / 60.0f);
        if (++frame == 50) {
            state.PauseTiming();
            m->runTimeline("t0");
            frame = 0;
            state.ResumeTiming();
        }
    }
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_TimelineFrame);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    engine::Clock::getInstance().useVirtualTime(1700000000.0);
    auto t = bench::runAll(argc, argv);
    // Text costs more than calls: reported for reference, not a goal.
    std::printf("scene_read_vs_code %.1f\n", t["BM_SceneRead"] / t["BM_SceneByCode"]);
    // The share of a 60 Hz frame that reading the file takes.
    bench::printGoal("scene_read_frame_share", t["BM_SceneRead"] / (1e9 / 60.0), "<=", 0.1);
    return 0;
}
