// What a conversation line costs when it starts: the conversation layer makes up to three
// characters (each reads its scene file) and the typewriter builds the line's label. Both happen
// in one frame, so together they should stay well inside a frame at 60 per second.
//
// The busiest line start of all is measured whole: the conversation layer setting up a line with a
// background, a still, music, a name plate and three characters making their entrances.
//
// Runs from the build folder (the built resource tree under Resources/).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Common/Characters/Character.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/MainGameContract.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "common/BenchGoals.h"
#include "engine/audio/Audio.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("orvane-bench-talk-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d / "text");
        return d;
    }();
    return dir;
}

engine::Scene* stage() {
    static engine::Scene* scene = [] {
        const char* build = std::getenv("ORVANE_BUILD_DIR");
        auto& files = engine::FileUtils::getInstance();
        files.setSearchPaths({std::string(build ? build : ".") + "/Resources", scratch().string()});
        // A conversation writes the opened-story mark: never into a player's own store.
        files.setWritablePath(scratch().string());
        engine::UserDefault::openAt((scratch() / "UserDefault.sqlite").string());
        engine::Audio::setHeadless(true);
        Ext::HostBridge::install(std::make_unique<Ext::RecordingHostBridge>());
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

engine::ValueMap entry(int position, int type, int start) {
    return {{"position", engine::Value(position)},
            {"characterType", engine::Value(type)},
            {"visibleFlag", engine::Value(true)},
            {"actionStartType", engine::Value(start)},
            {"actionEndType", engine::Value(0)}};
}

// The busiest line a script can have: background, still, music and an effect, the name plate,
// three characters each with an expression and an entrance.
void writeBusiestScript() {
    using engine::Value;
    using engine::ValueMap;
    ValueMap expression{{"illustTypeMe", Value("conatu_me_02.png")},
                        {"illustTypeMeFlag", Value(true)},
                        {"illustTypeKuchi", Value("conatu_kuchi_02.png")},
                        {"illustTypeKuchiFlag", Value(true)},
                        {"illustTypeEtc01", Value(true)}};
    ValueMap line{
        {"bgImage", Value(ValueMap{{"path", Value("ccbResources/MainGame/field_bg.jpg")}})},
        {"stillImage", Value(ValueMap{{"path", Value("ccbResources/Still/still_01.png")}})},
        {"soundStart",
         Value(ValueMap{{"bgm", Value(ValueMap{{"flag", Value(true)}, {"type", Value(2)}})}, {"se", Value(1)}})},
        {"nameFlag", Value(true)},
        {"character", Value(entry(2, 1, 12))},
        {"partner01", Value(entry(0, 2, 5))},
        {"partner02", Value(entry(1, 3, 7))},
        {"serif", Value("Everyone is here at last,\nunder the lanterns of Velmira,\nfor the Festival of Wishes.")},
    };
    ValueMap root{
        {"charaIllustType", Value(ValueMap{{"1", Value(ValueMap{{"Def", Value(expression)}})},
                                           {"2", Value(ValueMap{{"Def", Value(ValueMap{})}})},
                                           {"3", Value(ValueMap{{"Def", Value(ValueMap{})}})}})},
        {"busiest", Value(ValueMap{{"serifDic", Value(ValueMap{{"1", Value(line)}})}})},
    };
    engine::FileUtils::getInstance().writeStringToFile(engine::PropertyList::write(Value(root)),
                                                       (scratch() / "text/busiest.plist").string());
}

// The start of that line, as the frame that runs it pays for it (the layer's open and its fades
// are set aside; each round starts the same line again on the same layer).
void BM_BusiestLineStart(benchmark::State& state) {
    engine::Scene* scene = stage();
    writeBusiestScript();
    auto* layer = Typewriter::TypewriterLayer::create(scene, "text/busiest.plist", "busiest", 7);
    scene->addChild(layer, MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer);
    for (int i = 0; i < 150 && !layer->getTypewriterNode(); ++i) engine::Director::getInstance().mainLoop(1.0 / 60);
    for (auto _ : state) {
        layer->__textStartAction();
        state.PauseTiming();
        layer->stopAllActions();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();
    }
    layer->removeFromParent();
}
BENCHMARK(BM_BusiestLineStart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    auto t = bench::runAll(argc, argv);
    // Three characters and the line's label, in milliseconds: half a frame at most.
    const double ms = (3 * t["BM_CharacterComposed"] + t["BM_TypewriterLine"]) / 1e6;
    bench::printGoal("talk_line_start_ms", ms, "<=", 8.0);
    // The busiest line start as a share of a frame at 60 a second: a quarter at most.
    bench::printGoal("talk_busiest_line_share", t["BM_BusiestLineStart"] / 1e9 * 60.0, "<=", 0.25);
    std::filesystem::remove_all(scratch());
    return 0;
}
