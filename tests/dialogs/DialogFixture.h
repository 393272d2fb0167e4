// Headless dialogs on the built resource tree: a clean Director on the virtual clock, a stand-in
// of the main game's scene graph as MainGameContract has it (game layer, dialog container, a menu
// layer of buttons that count their taps), a settings store in a temporary folder and a
// recording audio engine. An override folder searched before the resource tree lets a test put
// broken copies of resources in front of the real ones. Tests drive it through SceneDriver.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/MainGameContract.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ControlButton.h"
#include "support/EngineReset.h"
#include "support/SceneDriver.h"

namespace dialogs_test {

class DialogTest : public ::testing::Test, public testsupport::SceneDriver {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("orvane-dialogs-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "override");
        engine::FileUtils::getInstance().setSearchPaths({(dir / "override").string(), engine::builtResourceDir()});
        engine::UserDefault::openAt((dir / "UserDefault.sqlite").string());
        auto recording = std::make_unique<engine::RecordingAudioEngine>();
        audio = recording.get();
        engine::Audio::set(std::move(recording));

        testsupport::resetEngineState();
        engine::Clock::getInstance().useVirtualTime(1709596800.0);

        scene = engine::Scene::create();
        game = engine::Layer::create();
        scene->addChild(game, 0, MainGameContract::kGameLayerTag);
        menu = engine::Layer::create();
        game->addChild(menu, MainGameContract::kZMenuLayer, MainGameContract::kTagMenuLayer);
        container = engine::Node::create();
        game->addChild(container, MainGameContract::kZDialogContainer, MainGameContract::kTagDialogContainer);
        // A field of buttons: one under the dialog's middle, one in a corner.
        fieldTaps.assign(2, 0);
        addFieldButton(0, {320, 590});
        addFieldButton(1, {80, 80});
        runScene(scene);
    }
    void TearDown() override {
        testsupport::resetEngineState();
        engine::Audio::set(nullptr);
        engine::UserDefault::reset();
        engine::FileUtils::getInstance().setSearchPaths({engine::builtResourceDir()});
        engine::Clock::getInstance().useWallTime();
        std::filesystem::remove_all(dir);
    }

    void tapField(int i) { tap(fieldButtons[i]); }

    // The conversation a dialog started on the game layer, if one runs.
    Typewriter::TypewriterLayer* talk() const {
        return dynamic_cast<Typewriter::TypewriterLayer*>(game->getChildByTag(MainGameContract::kTagTalkLayer));
    }
    // Reads it to its end by taps on its text box.
    void readTalkToTheEnd() {
        for (int i = 0; i < 400 && talk(); ++i) {
            seconds(0.5);
            if (talk() && talk()->getView()) tap({320, 200});
        }
        seconds(2);
    }

    void writeOverride(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / "override" / name).parent_path());
        std::ofstream(dir / "override" / name, std::ios::binary) << text;
    }
    static std::string readBuilt(const std::string& name) {
        std::ifstream in(engine::builtResourceDir() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& c : audio->callsOf("playEffect")) out.push_back(c.path);
        return out;
    }

    std::filesystem::path dir;
    engine::RecordingAudioEngine* audio = nullptr;
    engine::Scene* scene = nullptr;
    engine::Layer* game = nullptr;
    engine::Layer* menu = nullptr;
    engine::Node* container = nullptr;
    std::vector<engine::ControlButton*> fieldButtons;
    std::vector<int> fieldTaps;

private:
    void addFieldButton(int index, engine::Vec2 at) {
        auto* b = engine::ControlButton::create(engine::Sprite::create("ccbResources/Dialog/choicebutton.png"));
        b->setPosition(at);
        b->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                      [this, index](engine::Ref*, engine::Control::EventType) { ++fieldTaps[index]; });
        menu->addChild(b);
        fieldButtons.push_back(b);
    }
};

}  // namespace dialogs_test
