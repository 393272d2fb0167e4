// Headless game on the virtual clock with the built resources, a fresh store, recording audio
// and a recording host bridge; log lines go to the driver's capture only. Tests drive it through
// SceneDriver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/MainGame.h"
#include "Classes/MainGameContract.h"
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

    // The field entered with the main character at this form, level and experience. A countdown
    // runs from entry, so no prey comes for 40 s.
    MainGame* enterField(const char* key, int level, int exp) {
        auto* data = common::DataManager::getInstance();
        data->setMainCharacterKey(engine::Value(key));
        data->setMainCharacterLevel(level);
        data->setExp(exp);
        data->setEnemyPrevSummonsTime(static_cast<std::int64_t>(engine::Clock::getInstance().now()));
        runScene(MainGame::createScene());
        seconds(0.1);
        return MainGame::getRunning();
    }
    // A dropped item, landed, then tapped; no frame runs after the tap.
    void collectItem(MainGame* g) {
        ExpItem* item = ExpItem::createItem(false);
        item->setPosition(320, 400);
        g->addChild(item, MainGameContract::kZDroppedItem, MainGameContract::kTagExpItem);
        seconds(1.0);
        tap(item);
    }
    // The prey on the field.
    static std::vector<EnemyCharacter*> prey(MainGame* g) {
        std::vector<EnemyCharacter*> out;
        for (engine::Node* n : g->getChildren())
            if (n->getTag() == MainGameContract::kTagEnemy)
                if (auto* e = dynamic_cast<EnemyCharacter*>(n)) out.push_back(e);
        return out;
    }
};
