// The main game field for a test: the built resource tree (with an override folder in front of
// it for content a test rewrites), a fresh settings store and the virtual clock, the recording
// audio engine, an empty notification centre and a running scene holding a window-sized field
// layer at (0, 0) with its dialog container, tagged as the main game's layer and container are.
// Tests drive it through SceneDriver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/GameData.h"
#include "Classes/MainGameContract.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "state/StateFixture.h"
#include "support/EngineReset.h"
#include "support/SceneDriver.h"

namespace field_test {

// Counts the posts of one notification and keeps the last payload.
class PostCounter {
public:
    explicit PostCounter(const std::string& name) : _name(name) {
        engine::NotificationCenter::getInstance().addObserver(this, name, nullptr, [this](engine::Ref* sender) {
            ++count;
            last = sender;
            if (onPost) onPost(sender);
        });
    }
    ~PostCounter() { engine::NotificationCenter::getInstance().removeObserver(this, _name); }
    PostCounter(const PostCounter&) = delete;
    PostCounter& operator=(const PostCounter&) = delete;

    int count = 0;
    engine::Ref* last = nullptr;  // valid only inside onPost, or while the poster keeps it
    std::function<void(engine::Ref*)> onPost;

private:
    std::string _name;
};

class FieldTest : public orvane_test::StateFixture, public testsupport::SceneDriver {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        overrides = dir / "override";
        std::filesystem::create_directories(overrides);
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({overrides.string(), engine::builtResourceDir()});
        engine::FileUtils::getInstance().setWritablePath((dir / "data").string());
        auto recording = std::make_unique<engine::RecordingAudioEngine>();
        audio = recording.get();
        engine::Audio::set(std::move(recording));
        testsupport::resetEngineState();
        common::GameData::resetReportedProblems();
        engine::FileUtils::getInstance().forgetFailures();
        engine::Random::getInstance().seed(20240305);
        auto& director = engine::Director::getInstance();
        director.setFrameSize(640, 1136);
        scene = engine::Scene::create();
        field = engine::Layer::create();
        scene->addChild(field, 0, MainGameContract::kGameLayerTag);
        dialogs = engine::Node::create();
        dialogs->setAnchorPoint({0, 1});
        field->addChild(dialogs, MainGameContract::kZDialogContainer, MainGameContract::kTagDialogContainer);
        runScene(scene);
    }
    void TearDown() override {
        testsupport::resetEngineState();
        engine::Audio::set(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
        StateFixture::TearDown();
    }

    // Writes a content file (the part inside <plist>) in front of the built tree.
    void writeContent(const std::string& name, const std::string& body) {
        std::filesystem::path p = overrides / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                                           << body << "\n</plist>\n";
    }

    // The sound effects played so far, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& c : audio->callsOf("playEffect")) out.push_back(c.path);
        return out;
    }

    std::filesystem::path overrides;
    std::vector<std::string> savedPaths;
    engine::RecordingAudioEngine* audio = nullptr;
    engine::Scene* scene = nullptr;
    engine::Layer* field = nullptr;
    engine::Node* dialogs = nullptr;  // the dialog container, as the main game has it
};

}  // namespace field_test
