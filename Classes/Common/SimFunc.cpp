/*
 * Derives draws, quest results, badges and completion rates from the store and the content tables.
 * The one thing kept between calls is the set of dialog hooks. checkClearQuest walks the quest
 * table and asks clearedQuest about each quest whose badge is down; two of the conditions lead on
 * to the completion rates. The badge is what stops a cleared quest from being reported again, so
 * createBatchList, which lowers them all, resets that memory.
 */
#include "Classes/Common/SimFunc.h"

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/GameDialog/DailyBonusDialogCreator.h"
#include "Classes/Platform/LocalNotification.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace common {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int kSummonsInterval = 40;
constexpr int kSummonsMax = 16;
constexpr int kScratchLifeMax = 5;
constexpr int kScratchLifeSeconds = 600;
constexpr int kScratchNotificationId = 1;

// A static inside the function is built on first use, so hooks can be set at any time, even before
// other globals are ready.
SimFunc::DailyBonusDialogHooks& dailyBonusHooks() {
    static SimFunc::DailyBonusDialogHooks hooks;
    return hooks;
}

DataManager& store() { return *DataManager::getInstance(); }

// The place of an entry in its table, "[3]" for the fourth one, handed to the GameData lookups
// along with the entry.
std::string indexPath(std::size_t i) { return "[" + std::to_string(i) + "]"; }

}  // namespace

int SimFunc::getEnemySummonsInterval() { return kSummonsInterval; }

int SimFunc::getEnemySummonsMax() {
    engine::log("getEnemySummonsMax:%d", kSummonsMax);
    return kSummonsMax;
}

int SimFunc::getExpItemEnemyDroppedCount() { return 2; }

int SimFunc::getExpItemEnemyDroppedCount(int n) { return 2 * n; }

int SimFunc::getEnemyRarity(const std::string& kind) {
    // "sp_rare" contains "rare", so it has to be tested first; the other way round "sp_rare_a"
    // would come out as 2 instead of 3.
    if (kind.find("sp_rare") != std::string::npos) return 3;
    return kind.find("rare") != std::string::npos ? 2 : 1;
}

int SimFunc::drawItemSummonNumber(int place, std::span<const int> drawnBefore) {
    auto& rnd = engine::Random::getInstance();
    int no = place == 1 ? rnd.nextInt(1, 3) : rnd.nextInt(0, 19);
    engine::log("1 itemUseSummonCount[%d]----randSummonNo[%d]", place, no);
    // With 2 and 7 drawn before, another 7 turns into 0 and so brings "nomal_a". 0 itself may
    // repeat, as it maps to 0 again. This works only if the caller passes the numbers already
    // drawn in the wave.
    for (int drawn : drawnBefore)
        if (drawn == no) {
            no = 0;
            break;
        }
    engine::log("2 itemUseSummonCount[%d]----randSummonNo[%d]", place, no);
    return no;
}

const char* SimFunc::getItemSummonEnemyKind(int number) {
    switch (number) {
    case 1: return "sp_rare_a";
    case 2: return "sp_rare_b";
    case 3: return "sp_rare_c";
    case 4: return "rare_a";
    // Of the twenty numbers of a later draw, eight (5 to 12) give "nomal_b" and eight (0 and 13 to
    // 19) give "nomal_a", before repeats are turned into 0.
    default: return number >= 5 && number <= 12 ? "nomal_b" : "nomal_a";
    }
}

int SimFunc::getEvolutionNecessaryPoint(const ValueMap& info) {
    auto exists = info.find("infoExists");
    // The flag is checked before the point, so a point in a record whose flag is false or absent
    // is ignored and 30 is used.
    if (exists == info.end() || !exists->second.asBool()) return kFallbackEvolutionNecessaryPoint;
    auto point = info.find("evolutionNecessaryPoint");
    return point != info.end() ? point->second.asInt() : kFallbackEvolutionNecessaryPoint;
}

// Replaces both hooks at once; passing an empty struct brings back the game's own dialog.
void SimFunc::setDailyBonusDialogHooks(DailyBonusDialogHooks hooks) { dailyBonusHooks() = std::move(hooks); }

void SimFunc::checkDailyBonus() {
    if (store().isGrantDailyBonus()) return;
    const DailyBonusDialogHooks& hooks = dailyBonusHooks();
    // The show hook alone decides which path is taken: an isShowing hook set without it is not
    // asked.
    if (!hooks.show) {
        if (!DailyBonusDialogCreator::isShowing()) DailyBonusDialogCreator::show();
        return;
    }
    // A missing isShowing hook counts as no dialog showing.
    if (hooks.isShowing && hooks.isShowing()) return;
    hooks.show();
}

void SimFunc::setLocalNotification() {
    // A negative count (a damaged store) waits as long as none left.
    const int lives = std::max(0, store().getScratchLife());
    if (lives >= kScratchLifeMax) return;
    // Cancelling first means that each trip to the background replaces the pending notification
    // under this id and starts its delay afresh.
    Ext::LocalNotification::cancel(kScratchNotificationId);
    // With 2 lives left the delay is 3 × 600 = 1800 seconds; with none it is 3000.
    Ext::LocalNotification::show("Your Lucky Scratch-off is back!", (kScratchLifeMax - lives) * kScratchLifeSeconds,
                                 kScratchNotificationId);
    engine::log("SimFunc::setLocalNotification");
}

void SimFunc::setBatchList(const std::string& key, bool flag) { store().setBatchList(key, flag); }

bool SimFunc::getBatchList(const std::string& key) { return store().isBatchList(key); }

// Lowers badges whatever their state. On a store already in use, quests that are still cleared are
// raised again by the next checkClearQuest. The key alone names a badge, so equal keys in two
// tables would share one.
void SimFunc::createBatchList() {
    ValueVector quests = GameData::quests();
    for (std::size_t i = 0; i < quests.size(); ++i)
        setBatchList(GameData::questKey(quests[i].asValueMap(), indexPath(i)), false);

    ValueVector stories = GameData::stories();
    for (std::size_t i = 0; i < stories.size(); ++i)
        setBatchList(GameData::requiredString(stories[i].asValueMap(), "key", GameData::kStories, indexPath(i)), false);

    for (const Value& form : GameData::mainCharacterPicBookInfos())
        setBatchList(form.asValueMap().at("key").asString(), false);

    ValueVector prey = GameData::enemyCharacters();
    for (std::size_t i = 0; i < prey.size(); ++i)
        setBatchList(
            GameData::requiredString(prey[i].asValueMap(), "key", GameData::kPicBookEnemyCharacter, indexPath(i)),
            false);
}

// Each known condition asks for at least count, so a count of 0 is met at once. For the two
// COMPLETE conditions count is a percentage: 9 of 12 prey give 75, which clears a count of 75 but
// not 80.
bool SimFunc::clearedQuest(const ValueMap& quest) {
    std::string condition = GameData::questCondition(quest);
    int count = GameData::questCount(quest);
    DataManager& s = store();
    if (condition == "APP_LAUNCH") return s.getTotalAppLaunch() >= count;
    if (condition == "MINI_GAME_PLAY") return s.getTotalScratch() >= count;
    if (condition == "EXP_ITEM_GET_COUNT") return s.getTotalExpItem() >= count;
    if (condition == "PIC_BOOK_SNS_SHARE") return s.getTotalPicBookSnsShared() >= count;
    if (condition == "GAME_CLEAR") return s.getTotalGameClear() >= count;
    if (condition == "ENEMY_COMPLETE") return getEnemyCharacterCompleteRate() >= count;
    if (condition == "MAIN_CHARACTER_COMPLETE") return getMainCharacterCompleteRate() >= count;
    return false;
}

bool SimFunc::checkClearQuest() {
    bool raised = false;
    ValueVector quests = GameData::quests();
    for (std::size_t i = 0; i < quests.size(); ++i) {
        const ValueMap& quest = quests[i].asValueMap();
        std::string key = GameData::questKey(quest, indexPath(i));
        // The badge is read first, which spares raised quests the walk over a whole table that the
        // rate conditions need.
        if (getBatchList(key) || !clearedQuest(quest)) continue;
        setBatchList(key, true);
        raised = true;
    }
    return raised;
}

int SimFunc::percentOf(int part, int whole) {
    if (whole <= 0) return 0;
    // Multiplying before dividing keeps the fraction: 2 of 3 gives 200 / 3 = 66, where dividing
    // first would give 0. The wider type keeps the product from overflowing int. Rounding down
    // means 199 of 200 stays at 99, so 100 is reached only when nothing is left out.
    return static_cast<int>(static_cast<long long>(part) * 100 / whole);
}

int SimFunc::getEnemyCharacterCompleteRate() {
    ValueVector prey = GameData::enemyCharacters();
    int met = 0;
    for (std::size_t i = 0; i < prey.size(); ++i) {
        const ValueMap& entry = prey[i].asValueMap();
        std::string path = indexPath(i);
        // Entries of this rarity are counted without asking the store, so a table of 10 with 6 of
        // them starts at 60 per cent.
        if (GameData::requiredString(entry, "rarity", GameData::kPicBookEnemyCharacter, path) == "nomal" ||
            store().haveEnemy(GameData::requiredString(entry, "key", GameData::kPicBookEnemyCharacter, path))) {
            ++met;
        }
    }
    return percentOf(met, static_cast<int>(prey.size()));
}

int SimFunc::getMainCharacterCompleteRate() {
    ValueVector forms = GameData::mainCharacterPicBookInfos();
    int owned = 0;
    for (const Value& form : forms) {
        const ValueMap& record = form.asValueMap();
        int level = record.at("level").asInt();
        // The store is asked only about forms at other levels, so the rate is above 0 from the
        // start if the table has a form at level 0 or 1.
        if (level == 0 || level == 1 || store().haveMainCharacter(record.at("key").asString())) ++owned;
    }
    return percentOf(owned, static_cast<int>(forms.size()));
}

ValueMap SimFunc::getMainCharacterInfo() {
    DataManager& s = store();
    // The record fits the level and key stored at the time of the call; fetch it again after
    // either changes.
    return GameData::mainCharacterInfo(s.getMainCharacterLevel(), s.getMainCharacterKey().asString());
}

ValueVector SimFunc::getMainCharacterPicBookInfos() { return GameData::mainCharacterPicBookInfos(); }

ValueMap SimFunc::getMainCharacterPicBookInfo(const std::string& key) {
    return GameData::mainCharacterPicBookInfo(key);
}

std::string SimFunc::getItemUsedText(int n) {
    engine::log("アイテム使いました番号:%d", n);
    ValueMap item = GameData::itemInfo(n);
    // The fallback text covers only a missing item. An item that exists without a
    // "usedDescription" goes on to requiredString below.
    if (item.empty()) {
        engine::log("キーがない。。。");
        return "アイテムを使いました";
    }
    engine::log("キーありました");
    return GameData::requiredString(item, "usedDescription", GameData::kItemInfos, std::to_string(n));
}

}  // namespace common
