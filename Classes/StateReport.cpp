/*
 * Logs a progress line on a repeating timer, gathering it from the data store, the points manager
 * and the running scene. start() registers the timer, which advances _time and calls report(); a
 * direct call to report() logs without moving the time. The first report fills the lists of prey
 * kinds and quests, and later ones only test each entry against the store.
 */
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
    // The running main game is asked for first; the other scenes are recognised by the type of the
    // scene's direct children.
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
            // Adds the nominal interval, not the elapsed time handed to the callback: with every =
            // 5 the third call reports t=15.
            _time += every;
            report();
        },
        this, every, engine::Scheduler::REPEAT_FOREVER, every, false, kTimer);
}

void StateReport::report() {
    auto* data = common::DataManager::getInstance();
    // A flag, not a test for empty lists, so data without usable entries is not read again on
    // every report.
    if (!_loaded) {
        _loaded = true;
        for (const engine::Value& v : common::GameData::enemyCharacters()) {
            if (v.getType() != engine::Value::Type::MAP) continue;
            auto key = v.asValueMap().find("key");
            if (key != v.asValueMap().end()) _preyKinds.push_back(key->second.asString());
        }
        for (const engine::Value& q : common::GameData::quests())
            if (q.getType() == engine::Value::Type::MAP) _quests.push_back(q.asValueMap());
    }
    const int level = data->getMainCharacterLevel();
    const std::string form = data->getMainCharacterKey().asString();
    // The evolution threshold is computed from the current main character, so it is stored under
    // the level and form just read. Going from level 3 to 4 in the same form misses the map once
    // and adds a second entry.
    auto threshold = _thresholds.find({level, form});
    if (threshold == _thresholds.end())
        threshold = _thresholds
                        .emplace(std::make_pair(level, form),
                                 common::SimFunc::getEvolutionNecessaryPoint(common::SimFunc::getMainCharacterInfo()))
                        .first;
    int preyMet = 0;
    for (const std::string& kind : _preyKinds)
        if (data->haveEnemy(kind)) ++preyMet;
    int quests = 0;
    for (const engine::ValueMap& q : _quests)
        if (common::SimFunc::clearedQuest(q)) ++quests;
    engine::log("state t=%.1f now=%lld scene=%s level=%d form=%s exp=%d threshold=%d prey_met=%d items=%d points=%d "
                "scratch=%d quests=%d cleared=%d",
                _time, static_cast<long long>(engine::Clock::getInstance().now()), sceneName(), level, form.c_str(),
                data->getCurrentExp(), threshold->second, preyMet, data->getTotalExpItem(),
                common::PointManager::getPoint(), data->getScratchLife(), quests, data->isNowGameCleared() ? 1 : 0);
}
