// Headless game on the virtual clock with the built resources, a fresh store, recording audio
// and a recording host bridge; log lines go to the driver's capture only. Tests drive it through
// SceneDriver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Common/SimFunc.h"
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
#include "support/EngineReset.h"
#include "support/GameWorld.h"
#include "support/SceneDriver.h"

class GameTest : public ::testing::Test, public testsupport::SceneDriver, protected testsupport::GameWorld {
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
        engine::FileUtils::getInstance().setSearchPaths({engine::builtResourceDir()});
        openWorld("game");
        // The daily bonus dialog would cover the field at every entry; its own tests restore it.
        common::SimFunc::setDailyBonusDialogHooks({[] { return true; }, [] {}});
    }

    void TearDown() override {
        testsupport::resetEngineState();
        common::SimFunc::setDailyBonusDialogHooks({});
        closeWorld();
        engine::setLogToStderr(true);
    }

    engine::UserDefault& store() { return engine::UserDefault::getInstance(); }
};
