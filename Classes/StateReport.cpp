#include "Classes/StateReport.h"

#include <string>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/PointManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Ending.h"
#include "Classes/MainGame.h"
#include "Classes/Opening.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace {
const char* const kTimer = "state_report";

const char* sceneName() {
    if (MainGame::getRunning()) return "main";
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return "other";
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<Ending*>(child)) return "ending";
        if (dynamic_cast<Opening*>(child)) return "opening";
    }
    return "other";
}
}  // namespace

StateReport& StateReport::getInstance() {
    static StateReport r;
    return r;
}

void StateReport::start(float every) {
    engine::Director::getInstance().getScheduler().schedule(
        [this, every](float) {
            _time += every;
            report();
        },
        this, every, engine::Scheduler::REPEAT_FOREVER, every, false, kTimer);
}

void StateReport::report() {
    auto* data = common::DataManager::getInstance();
    const engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    int preyMet = 0;
    for (const engine::Value& v : common::GameData::enemyCharacters()) {
        if (v.getType() != engine::Value::Type::MAP) continue;
        auto key = v.asValueMap().find("key");
        if (key != v.asValueMap().end() && data->haveEnemy(key->second.asString())) ++preyMet;
    }
    int quests = 0;
    for (const engine::Value& q : common::GameData::quests())
        if (q.getType() == engine::Value::Type::MAP && common::SimFunc::clearedQuest(q.asValueMap())) ++quests;
    engine::log("state t=%.1f now=%lld scene=%s level=%d form=%s exp=%d threshold=%d prey_met=%d items=%d points=%d "
                "scratch=%d quests=%d cleared=%d",
                _time, static_cast<long long>(engine::Clock::getInstance().now()), sceneName(),
                data->getMainCharacterLevel(), data->getMainCharacterKey().asString().c_str(), data->getCurrentExp(),
                common::SimFunc::getEvolutionNecessaryPoint(info), preyMet, data->getTotalExpItem(),
                common::PointManager::getPoint(), data->getScratchLife(), quests, data->isNowGameCleared() ? 1 : 0);
}
