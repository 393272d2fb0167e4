// The game's rules: they turn the persisted state (common::DataManager) and the data files
// (common::GameData) into the numbers and decisions the scenes act on. No state of their own:
// every function reads the store and the files afresh. Main thread only.
#pragma once

#include <functional>
#include <span>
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
    // A prey's rarity from its kind key, the n above: 3 when it contains "sp_rare", else 2 when it
    // contains "rare", else 1.
    static int getEnemyRarity(const std::string& kind);

    // The item wave's draw for its place-th prey (from 1): 1 to 3 for the first, 0 to 19 after; a
    // number among drawnBefore becomes 0. Logs "1 itemUseSummonCount[%d]----randSummonNo[%d]"
    // before that check and "2 ..." after it.
    static int drawItemSummonNumber(int place, std::span<const int> drawnBefore);
    // The kind a drawn number brings: 1 "sp_rare_a", 2 "sp_rare_b", 3 "sp_rare_c", 4 "rare_a",
    // 5 to 12 "nomal_b", any other "nomal_a". So each of the first four comes once a wave at most.
    static const char* getItemSummonEnemyKind(int number);

    // Experience one collected item gives.
    static constexpr int kExpPerItem = 3;
    // Experience needed to leave the level when the content has no record for the current form.
    static constexpr int kFallbackEvolutionNecessaryPoint = 30;
    // The threshold of a current-form record (getMainCharacterInfo): its
    // "evolutionNecessaryPoint" when "infoExists", else the fallback.
    static int getEvolutionNecessaryPoint(const engine::ValueMap& info);

    // Shows the daily bonus dialog when today's bonus has not been granted and no daily bonus
    // dialog is showing already (two checks before the first dialog has entered open one).
    static void checkDailyBonus();
    // Stand-ins for how the daily bonus dialog is found and shown (tests without a main game);
    // without a show hook the check opens DailyBonusDialog in the main game's dialog container.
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
