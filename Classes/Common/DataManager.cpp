/*
 * Reads and writes the game's saved progress under fixed keys. Most getters pass a key and a
 * default to getBool, getInt or getTime, and most setters go through setBool, setInt, setTime or
 * setString, which write and then flush; a few accessors call the store directly. The object keeps
 * no copy of the progress, so counters and items are read, added to with saturation and written
 * back on each change. getSummonTimeLeft and getScratchTimeLeft combine a stored moment with the
 * clock to give elapsed seconds.
 */
#include "Classes/Common/DataManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Classes/Ads/Nimbet.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

namespace common {

namespace {

// A function-local static, so it is ready on first use whatever the order of static
// initialisation. The reference lets setReleaseStatusSource assign through it and
// isAppStatusInReview read it; an empty function means that no source is set.
std::function<int()>& releaseStatusSource() {
    static std::function<int()> source;
    return source;
}

// now - then: both lie within +-kTimeLimit, so the difference fits in 64 bits.
std::int64_t elapsedSince(std::int64_t then) { return CommFunc::getNowTime() - then; }

}  // namespace

DataManager* DataManager::getInstance() {
    static DataManager* instance = new DataManager();
    return instance;
}

// Asks for the store once when the manager is made. The reference is not kept, since each access
// fetches it again.
DataManager::DataManager() { store(); }

engine::UserDefault& DataManager::store() { return engine::UserDefault::getInstance(); }

// The setters called inside writes still flush one by one, so keeping the group whole rests on the
// store's own batch and not on anything here.
void DataManager::batch(const std::function<void()>& writes) { store().batch(writes); }

// Joins with no separator, so the prefix must bring its own underscore: "sim_have_enemy_" and "12"
// give "sim_have_enemy_12". Changing a prefix leaves the values saved under the old one unread.
std::string DataManager::familyKey(const char* prefix, const std::string& id) { return prefix + id; }

bool DataManager::getBool(const std::string& key, bool fallback) { return store().getBoolForKey(key, fallback); }

int DataManager::getInt(const std::string& key, int fallback) { return store().getIntegerForKey(key, fallback); }

void DataManager::setBool(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}

void DataManager::setInt(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

// The clamp covers the fallback as well as the stored value. elapsedSince relies on it to subtract
// without overflow.
std::int64_t DataManager::getTime(const std::string& key, std::int64_t fallback) {
    return CommFunc::clampTime(store().getInteger64ForKey(key, fallback));
}

// Stores the value as given; the limit is applied only when getTime reads it back.
void DataManager::setTime(const std::string& key, std::int64_t value) {
    store().setInteger64ForKey(key, value);
    store().flush();
}

void DataManager::setString(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
    store().flush();
}

engine::Value DataManager::getMainCharacterKey() {
    return engine::Value(store().getStringForKey("sim_main_character_key", "1"));
}
void DataManager::setMainCharacterKey(const engine::Value& key) { setString("sim_main_character_key", key.asString()); }
int DataManager::getMainCharacterLevel() { return getInt("sim_main_character_level", 1); }
void DataManager::setMainCharacterLevel(int level) { setInt("sim_main_character_level", level); }
int DataManager::getCurrentExp() { return getInt("sim_current_exp", 0); }
void DataManager::setExp(int exp) { setInt("sim_current_exp", exp); }

bool DataManager::haveMainCharacter(const std::string& key) {
    return getBool(familyKey("sim_have_main_character_", key), false);
}
void DataManager::setHaveMainCharacter(const std::string& key, bool flag) {
    setBool(familyKey("sim_have_main_character_", key), flag);
}
bool DataManager::haveEnemy(const std::string& key) { return getBool(familyKey("sim_have_enemy_", key), false); }
void DataManager::setHaveEnemy(const std::string& key, bool flag) { setBool(familyKey("sim_have_enemy_", key), flag); }
bool DataManager::openedStory(const std::string& key) { return getBool(familyKey("sim_open_story_", key), false); }
void DataManager::setOpenStory(const std::string& key, bool flag) { setBool(familyKey("sim_open_story_", key), flag); }
int DataManager::openedSubStory() { return getInt("sim_open_substory", 0); }
void DataManager::setOpenSubStory(int mark) { setInt("sim_open_substory", mark); }
// The key text begins with "set" for the getter too. It is the name that saves hold, so altering
// it would make a completed story read as false.
bool DataManager::getCompStory() { return getBool("setCompStoryKey", false); }
void DataManager::setCompStory(bool flag) { setBool("setCompStoryKey", flag); }
bool DataManager::isOpenEnding(const std::string& key) { return getBool(familyKey("sim_open_ending_", key), false); }
void DataManager::setOpenEnding(const std::string& key, bool flag) {
    setBool(familyKey("sim_open_ending_", key), flag);
}
bool DataManager::isNowGameCleared() { return getBool("sim_now_game_cleared", false); }
void DataManager::setNowGameCleared(bool flag) { setBool("sim_now_game_cleared", flag); }
int DataManager::getEvolutionChoiced() { return getInt("sim_evolution_choiced", 0); }
void DataManager::setEvolutionChoiced(int branch) { setInt("sim_evolution_choiced", branch); }
// Uses the ordinary setters, so each value is stored just as a single call would store it. A
// further value that belongs to one run has to be reset inside this lambda, or it carries over
// into the next run.
void DataManager::restartRun() {
    // One transaction: a kill leaves the old run or the new one, never form "1" at the old level.
    batch([this] {
        setMainCharacterKey(engine::Value(std::string("1")));
        setMainCharacterLevel(1);
        setExp(0);
        setNowGameCleared(false);
        setEvolutionChoiced(0);
    });
}

std::int64_t DataManager::getEnemyPrevSummonsTime() { return getTime("sim_enemy_previous_summons_time", 0); }
void DataManager::setEnemyPrevSummonsTime(std::int64_t time) {
    // A negative time becomes 0, which is also the answer for a missing key, so the two cannot be
    // told apart afterwards.
    setTime("sim_enemy_previous_summons_time", std::max<std::int64_t>(time, 0));
}
// With nothing stored the answer is the current time, so the elapsed time worked out from it is
// about 0 and not the decades since 1970. Reading stores nothing: the answer keeps moving with the
// clock until setSummonCountDownLatestTime runs.
std::int64_t DataManager::getSummonCountDownLatestTime() {
    return getTime("sim_summons_countdown_latest_log_time", CommFunc::getNowTime());
}
void DataManager::setSummonCountDownLatestTime() {
    setTime("sim_summons_countdown_latest_log_time", CommFunc::getNowTime());
}
int DataManager::getScratchLife() { return getInt("sim_scratch_life", 5); }
void DataManager::setScratchLife(int life) { setInt("sim_scratch_life", life); }
std::int64_t DataManager::getScratchPrevPlayTime() { return getTime("sim_scratch_previous_play_time", 0); }
// Unlike setEnemyPrevSummonsTime, this keeps a negative time as it is.
void DataManager::setScratchPrevPlayTime(std::int64_t time) { setTime("sim_scratch_previous_play_time", time); }
std::int64_t DataManager::getScratchCountDownLatestTime() {
    return getTime("sim_scratch_countdown_latest_log_time", CommFunc::getNowTime());
}
void DataManager::setScratchCountDownLatestTime() {
    setTime("sim_scratch_countdown_latest_log_time", CommFunc::getNowTime());
}

// The date is part of the key, so the flag needs no reset. On 5 March 2024 the key is
// "sim_daily_bonus_2024-3-5"; the next local day asks for a key not yet written, which reads as
// false.
bool DataManager::isGrantDailyBonus() {
    return getBool(familyKey("sim_daily_bonus_", CommFunc::getNowTimeYMD("%d-%d-%d").asString()), false);
}
// Works out the date anew, so a call made after midnight marks the new day even if
// isGrantDailyBonus was asked before it.
void DataManager::setGrantDailyBonus(bool flag) {
    setBool(familyKey("sim_daily_bonus_", CommFunc::getNowTimeYMD("%d-%d-%d").asString()), flag);
}
bool DataManager::isQuestItemReceived(const std::string& key) {
    return getBool(familyKey("sim_quest_item_received_", key), false);
}
void DataManager::setQuestItemReceived(const std::string& key, bool flag) {
    // Sent on each call with true, even if the item is already marked. A caller that wants one
    // event per item has to ask isQuestItemReceived first.
    if (flag) Ext::GoogleAnalytics::trackEvent("Quest", "QuestPresentReceived", key, 0);
    setBool(familyKey("sim_quest_item_received_", key), flag);
}
bool DataManager::isBatchList(const std::string& key) { return getBool(familyKey("sim_batch_", key), false); }
void DataManager::setBatchList(const std::string& key, bool flag) { setBool(familyKey("sim_batch_", key), flag); }

int DataManager::getTotalAppLaunch() { return getInt("sim_total_app_launch", 0); }
// The sum is formed in 64 bits and then cut to the int range, so a stored 2147483647 stays there
// instead of turning negative. The other total counters work the same way.
void DataManager::addTotalAppLaunch() {
    setInt("sim_total_app_launch", CommFunc::saturatedSum(getTotalAppLaunch(), 1));
}
int DataManager::getTotalScratch() { return getInt("sim_total_scratch", 0); }
void DataManager::addTotalScratch() { setInt("sim_total_scratch", CommFunc::saturatedSum(getTotalScratch(), 1)); }
int DataManager::getTotalExpItem() { return getInt("sim_total_exp_item", 0); }
void DataManager::addTotalExpItem() { setInt("sim_total_exp_item", CommFunc::saturatedSum(getTotalExpItem(), 1)); }
int DataManager::getTotalGameClear() { return getInt("sim_total_game_clear", 0); }
void DataManager::addTotalGameClear() {
    setInt("sim_total_game_clear", CommFunc::saturatedSum(getTotalGameClear(), 1));
}
int DataManager::getTotalPicBookSnsShared() { return getInt("sim_total_pic_book_sns_shared_count", 0); }
void DataManager::addTotalPicBookSnsShared() {
    setInt("sim_total_pic_book_sns_shared_count", CommFunc::saturatedSum(getTotalPicBookSnsShared(), 1));
}

// Returns the count, not a flag, in spite of the "is" in its name. Compare it with 0 to ask
// whether an item is held, since a negative count would also convert to true.
int DataManager::isItemExpAppear() { return getInt("simExpAppear", 0); }
void DataManager::addItemExpAppear(int n) { setInt("simExpAppear", CommFunc::saturatedSum(isItemExpAppear(), n)); }
void DataManager::useItemExpAppear(int n) {
    // n is widened before its sign changes, because negating INT_MIN as an int would overflow.
    // With 3 held and n = 5 the stored count becomes -2.
    setInt("simExpAppear", CommFunc::saturatedSum(isItemExpAppear(), -static_cast<std::int64_t>(n)));
}
int DataManager::isItemEnemyAppear() { return getInt("simEnemyAppear", 0); }
void DataManager::addItemEnemyAppear(int n) {
    setInt("simEnemyAppear", CommFunc::saturatedSum(isItemEnemyAppear(), n));
}
void DataManager::useItemEnemyAppear(int n) {
    setInt("simEnemyAppear", CommFunc::saturatedSum(isItemEnemyAppear(), -static_cast<std::int64_t>(n)));
}
// Committed like every other write, so a kill between the flag and the item count loses neither.
bool DataManager::isFirstItemExpAppear() { return getBool("simFirstExpAppear", false); }
void DataManager::setFirstItemExpAppear(bool flag) { setBool("simFirstExpAppear", flag); }
bool DataManager::isFirstItemEnemyAppear() { return getBool("simFirstEnemyAppear", false); }
void DataManager::setFirstItemEnemyAppear(bool flag) { setBool("simFirstEnemyAppear", flag); }

bool DataManager::receivedReservationPrivilege() { return getBool("sim_reservation_privilege", false); }
void DataManager::setReceivedReservationPrivilege(bool flag) { setBool("sim_reservation_privilege", flag); }
bool DataManager::isBgmEnable() { return getBool("sim_bgm_enable", true); }
void DataManager::setBgmEnable(bool flag) { setBool("sim_bgm_enable", flag); }
bool DataManager::isSeEnable() { return getBool("sim_se_enable", true); }
void DataManager::setSeEnable(bool flag) { setBool("sim_se_enable", flag); }
// With nothing stored this gives the word "stop" and not an empty string, so test for that word
// before using the answer as a path.
std::string DataManager::getPlayingBgmPath() { return store().getStringForKey("playing_bgm", "stop"); }
void DataManager::setPlayingBgmPath(const std::string& path) { setString("playing_bgm", path); }
bool DataManager::isReviewed() { return getBool("reviewed", false); }
void DataManager::setReviewed(bool flag) { setBool("reviewed", flag); }
float DataManager::getDeviceDefaultHeight() { return store().getFloatForKey("device_default_height", 1136.0f); }
void DataManager::setDeviceDefaultHeight(float height) {
    // There is no float helper beside setInt and setBool, so this setter has to flush for itself
    // to be committed like the others.
    store().setFloatForKey("device_default_height", height);
    store().flush();
}

// Gives the seconds gone by since the stored moment, not the seconds remaining. If the interval
// were 300, an elapsed 40 would give 40, 500 would give 300 and -20 would give 1. The tests run in
// 64 bits, so the final cast only sees values from 0 up to just below the interval and cannot lose
// anything.
int DataManager::getSummonTimeLeft() {
    const std::int64_t elapsed = elapsedSince(getInstance()->getSummonCountDownLatestTime());
    const int interval = SimFunc::getEnemySummonsInterval();
    if (elapsed >= interval) return interval;
    if (elapsed < 0) return 1;
    return static_cast<int>(elapsed);
}

// Does not move the stored moment: until setScratchCountDownLatestTime runs, the same seconds are
// counted again in the next answer. The same holds for getSummonTimeLeft and its own setter.
int DataManager::getScratchTimeLeft() {
    const std::int64_t elapsed = elapsedSince(getInstance()->getScratchCountDownLatestTime());
    if (elapsed < 0) return 1;
    // The cut at INT_MAX is there for the narrowing cast; a stored moment close to -kTimeLimit
    // gives a difference far too large for an int.
    return static_cast<int>(std::min<std::int64_t>(elapsed, INT_MAX));
}

bool DataManager::isAppStatusInReview() {
    getInstance();
    const auto& source = releaseStatusSource();
    // An empty std::function tests as false and falls back to the remote configuration; calling it
    // without the test would throw std::bad_function_call.
    const int status = source ? source() : Ads::Nimbet::getInstance().getReleaseStatus();
    engine::log("DataManager::isAppStatusInReview status[%d]", status);
    return false;
}

// The source holds for the whole process until the next call, so a test that sets one should pass
// a null function when it ends.
void DataManager::setReleaseStatusSource(std::function<int()> source) { releaseStatusSource() = std::move(source); }

}  // namespace common
