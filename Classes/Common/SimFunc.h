// The game's rules: they turn the persisted state (common::DataManager) and the data files
// (common::GameData) into the numbers and decisions the scenes act on. No state of their own:
// every function reads the store and the files afresh. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"

namespace common {

class SimFunc {
public:
    // Seconds between two summons.
    static int getEnemySummonsInterval();
    // Prey allowed on the field at once (16); logs "getEnemySummonsMax:%d".
    static int getEnemySummonsMax();
    // Experience items a defeated prey drops: 2, or 2 × n for a prey of base count n.
    static int getExpItemEnemyDroppedCount();
    static int getExpItemEnemyDroppedCount(int n);

    // Shows the daily bonus dialog when today's bonus has not been granted and no daily bonus
    // dialog is showing already (two checks before the first dialog has entered open one).
    static void checkDailyBonus();
    // How the daily bonus dialog is found and shown; installed by the dialog's module. Until
    // then checkDailyBonus logs that the dialog is not available and shows nothing.
    struct DailyBonusDialogHooks {
        std::function<bool()> isShowing;
        std::function<void()> show;
    };
    static void setDailyBonusDialogHooks(DailyBonusDialogHooks hooks);

    // Going to the background with fewer than 5 scratch lives: cancels notification 1 and
    // schedules "Your Lucky Scratch-off is back!" as id 1 after (5 − lives) × 600 s; logs
    // "SimFunc::setLocalNotification". With 5 or more lives it does nothing.
    static void setLocalNotification();

    // Badges ("sim_batch_%s"): raise, lower, read.
    static void setBatchList(const std::string& key, bool flag);
    static bool getBatchList(const std::string& key);
    // Lowers the badge of every quest key, story key, form key and prey key the content knows,
    // in that order.
    static void createBatchList();

    // Whether one quest (a map of "gameInfo/Quest.plist") is cleared; an unknown condition never
    // is.
    static bool clearedQuest(const engine::ValueMap& quest);
    // Raises the badge of every cleared quest whose badge is down; true when this call raised
    // at least one.
    static bool checkClearQuest();

    // Completion rates in per cent, 0 to 100, rounded down; 0 for an empty table. Prey of rarity
    // "nomal" count as met from the start; forms at level 0 or 1 count as owned.
    static int getEnemyCharacterCompleteRate();
    static int getMainCharacterCompleteRate();

    // The current-form record (see GameData::mainCharacterInfo) for the stored level and key.
    static engine::ValueMap getMainCharacterInfo();
    static engine::ValueVector getMainCharacterPicBookInfos();
    static engine::ValueMap getMainCharacterPicBookInfo(const std::string& key);

    // The "usedDescription" of item n, or "アイテムを使いました" when the file has no entry for
    // n. Logs "アイテム使いました番号:%d", then "キーありました" or "キーがない。。。".
    static std::string getItemUsedText(int n);

    // Integer completion rate: floor(part × 100 / whole), 0 when whole is not above 0.
    static int percentOf(int part, int whole);
};

}  // namespace common
