// Headless game on the virtual clock with the built resources, a fresh store, recording audio
// and a recording host bridge; log lines go to the driver's capture only. Tests drive it through
// SceneDriver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/EngineReset.h"
#include "Classes/Common/SimFunc.h"
#include "support/SceneDriver.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/audio/Audio.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class GameTest : public ::testing::Test, public testsupport::SceneDriver {
protected:
    // 5 March 2024, 12:00 UTC.
    static constexpr double kEpoch = 1709640000.0;

    void SetUp() override {
        engine::setLogToStderr(false);
        testsupport::resetEngineState();
        auto& d = engine::Director::getInstance();
        d.setFrameSize(640, 1136);
        d.setDesignResolutionSize(640, 1136);
        engine::Clock::getInstance().useVirtualTime(kEpoch);
        engine::Clock::getInstance().setTimeZone("UTC");
        engine::Random::getInstance().seed(7);
        dir = std::filesystem::temp_directory_path() /
              ("orvane-game-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto& files = engine::FileUtils::getInstance();
        files.setSearchPaths({engine::builtResourceDir()});
        files.setWritablePath(dir.string());
        engine::UserDefault::openAt((dir / "UserDefault.sqlite").string());
        engine::Audio::setHeadless(true);
        engine::Audio::set(nullptr);
        auto bridge = std::make_unique<Ext::RecordingHostBridge>();
        host = bridge.get();
        Ext::HostBridge::install(std::move(bridge));
        // The daily bonus dialog would cover the field at every entry; its own tests restore it.
        common::SimFunc::setDailyBonusDialogHooks({[] { return true; }, [] {}});
    }

    void TearDown() override {
        testsupport::resetEngineState();
        common::SimFunc::setDailyBonusDialogHooks({});
        engine::UserDefault::reset();
        Ext::HostBridge::install(nullptr);
        std::filesystem::remove_all(dir);
        engine::setLogToStderr(true);
    }

    engine::UserDefault& store() { return engine::UserDefault::getInstance(); }

    std::filesystem::path dir;
    Ext::RecordingHostBridge* host = nullptr;
};
