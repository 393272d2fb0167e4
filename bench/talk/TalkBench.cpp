// What a conversation line costs when it starts: the conversation layer makes up to three
// characters (each reads its scene file) and the typewriter builds the line's label. Both happen
// in one frame, so together they should stay well inside a frame at 60 per second.
//
// Runs from the build folder (the built resource tree under Resources/).
#include <cstdlib>
#include <string>

#include "Classes/Common/Characters/Character.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "common/BenchGoals.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

engine::Scene* stage() {
    static engine::Scene* scene = [] {
        const char* build = std::getenv("ORVANE_BUILD_DIR");
        engine::FileUtils::getInstance().setSearchPaths({std::string(build ? build : ".") + "/Resources"});
        engine::setLogToStderr(false);
        engine::Clock::getInstance().useVirtualTime(1709596800.0);
        engine::Scene* s = engine::Scene::create();
        engine::Director::getInstance().runWithScene(s);
        engine::Director::getInstance().mainLoop(1.0 / 60);
        return s;
    }();
    return scene;
}

// One speaker composed as the conversation layer does it.
void BM_CharacterComposed(benchmark::State& state) {
    engine::Scene* scene = stage();
    for (auto _ : state) {
        common::Character* c = common::Character::create(1);
        scene->addChild(c);
        c->setCharacter(1);
        c->setVisibleCharacter(true);
        c->setImageItemBody("ccbResources/TextBox/Characters/konatsu/conatu_body_02.png", true);
        c->setImageItemMe("conatu_me_02.png", true);
        c->setImageItemMayu("conatu_mayu_02.png", true);
        c->setImageItemKuchi("conatu_kuchi_02.png", true);
        c->setImageItemEtc01(true);
        c->setAnime(0);
        c->removeFromParent();
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_CharacterComposed)->Unit(benchmark::kMicrosecond);

// A line of 120 characters over three lines, built and shown whole.
void BM_TypewriterLine(benchmark::State& state) {
    engine::Scene* scene = stage();
    const std::string text = "Every summer the town of Velmira lights a thousand lanterns\n"
                             "for the Festival of Wishes. This year, Konatsu has a\n"
                             "secret that glows.";
    engine::ValueMap lines{{"1", engine::Value(engine::ValueMap{{"serif", engine::Value(text)}})}};
    for (auto _ : state) {
        Typewriter::TypewriterNode* node = Typewriter::TypewriterNode::create(scene, lines);
        scene->addChild(node);
        node->loadText();
        node->textSkip();
        node->removeFromParent();
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_TypewriterLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    auto t = bench::runAll(argc, argv);
    // Three characters and the line's label, in milliseconds: half a frame at most.
    const double ms = (3 * t["BM_CharacterComposed"] + t["BM_TypewriterLine"]) / 1e6;
    bench::printGoal("talk_line_start_ms", ms, "<=", 8.0);
    return 0;
}
