// The world of the talk suite: a clean Director on the virtual clock, the built resource tree
// (build/Resources: the real font, sheets, pictures and scene files) as the only resource folder,
// empty texture and frame caches. Tests drive it through SceneDriver (its `frame` counts frames).
// TalkGameTest adds a settings store, recording audio and a recording host bridge.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineReset.h"
#include "support/GameWorld.h"
#include "support/SceneDriver.h"

namespace talk_test {

class TalkTest : public ::testing::Test, public testsupport::SceneDriver {
protected:
    static std::string resourceRoot() {
        const char* build = std::getenv("ORVANE_BUILD_DIR");
        return std::string(build ? build : ".") + "/Resources";
    }

    void SetUp() override {
        savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({resourceRoot()});
        ASSERT_TRUE(engine::FileUtils::getInstance().isFileExist("fonts/orvaneFont.fnt"))
            << "the built resource tree is missing: build the assets target first";
        testsupport::resetEngineState();
        engine::Clock::getInstance().useVirtualTime(1709596800.0);
        scene = engine::Scene::create();
        runScene(scene);
    }
    void TearDown() override {
        testsupport::resetEngineState();
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
    }
    engine::Scene* scene = nullptr;
    std::vector<std::string> savedPaths;
};

// The talk world with what a conversation writes and plays: a fresh settings store in a
// temporary folder, recording audio and a recording host bridge.
class TalkGameTest : public TalkTest, protected testsupport::GameWorld {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        engine::setLogToStderr(false);
        openWorld("talk");
    }
    void TearDown() override {
        TalkTest::TearDown();
        closeWorld();
        engine::setLogToStderr(true);
    }

public:
    static engine::RecordingAudioEngine& audio() { return *engine::Audio::recording(); }
};

// Characters (code points) of UTF-8 text: what the game counts in.
inline int characterCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace talk_test
