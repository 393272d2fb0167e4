// The single doorway to the game's progress in the settings store: one named getter and setter
// per persisted key, no cache (every getter reads the store, every setter writes it and commits
// before returning, so a killed process loses nothing it had written).
//
// Keys of a family ("sim_have_enemy_%s" ...) take the identifier in place of "%s"; identifiers
// are short keys from the data files. An empty identifier is accepted and gives the bare prefix.
// A missing key answers the default listed beside its getter. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class UserDefault;
}

namespace common {

class DataManager : public engine::Ref {
public:
    // Keys kept outside DataManager's operations, in the same store: the point balance
    // (read and written only by common::PointManager) and the defeat count of a prey kind
    // (written by the prey on the field, read by the picture book).
    static constexpr const char* kPointKey = "sim_point";
    static constexpr const char* kTapCountKeyFormat = "tapCountKey_%s";

    // Created on the first call, never destroyed.
    static DataManager* getInstance();

    // The setters called inside writes are stored as one transaction: a kill leaves all of them
    // or none (keys that must agree, such as a level-up's form, level and experience).
    void batch(const std::function<void()>& writes);

    // Form key of the main character, a string value ("1" when absent).
    engine::Value getMainCharacterKey();
    void setMainCharacterKey(const engine::Value& key);
    int getMainCharacterLevel();  // 1
    void setMainCharacterLevel(int level);
    int getCurrentExp();  // 0
    void setExp(int exp);

    bool haveMainCharacter(const std::string& key);  // false
    void setHaveMainCharacter(const std::string& key, bool flag);
    bool haveEnemy(const std::string& key);  // false
    void setHaveEnemy(const std::string& key, bool flag);
    bool openedStory(const std::string& key);  // false
    void setOpenStory(const std::string& key, bool flag);
    int openedSubStory();  // 0 (0, 33 or 66)
    void setOpenSubStory(int mark);
    bool getCompStory();  // false
    void setCompStory(bool flag);
    bool isOpenEnding(const std::string& key);  // false
    void setOpenEnding(const std::string& key, bool flag);
    bool isNowGameCleared();  // false
    void setNowGameCleared(bool flag);
    int getEvolutionChoiced();  // 0
    void setEvolutionChoiced(int branch);
    // The stored side of a restart, in one batch (the main scene runs it on Notify::kRestart, then
    // refreshes what it shows): form "1", level 1, experience 0, the run's game-clear flag false,
    // branch 0.
    // Everything else stays: the picture book, stories, endings, counters, items, points, badges.
    void restartRun();

    // Times are getNowTime() values: 64-bit seconds since 1970 (rows written as 32-bit values
    // read the same), clamped to +-CommFunc::kTimeLimit when read.
    std::int64_t getEnemyPrevSummonsTime();           // 0
    void setEnemyPrevSummonsTime(std::int64_t time);  // a negative time is stored as 0
    std::int64_t getSummonCountDownLatestTime();      // the current time
    void setSummonCountDownLatestTime();              // stores the current time
    int getScratchLife();                             // 5
    void setScratchLife(int life);
    std::int64_t getScratchPrevPlayTime();  // 0
    void setScratchPrevPlayTime(std::int64_t time);
    std::int64_t getScratchCountDownLatestTime();  // the current time
    void setScratchCountDownLatestTime();          // stores the current time

    // The key is "sim_daily_bonus_" + today's local date (getNowTimeYMD("%d-%d-%d")).
    bool isGrantDailyBonus();  // false
    void setGrantDailyBonus(bool flag);
    bool isQuestItemReceived(const std::string& key);  // false
    // When flag is true, first sends the analytics event ("Quest", "QuestPresentReceived", key).
    void setQuestItemReceived(const std::string& key, bool flag);
    bool isBatchList(const std::string& key);  // false
    void setBatchList(const std::string& key, bool flag);

    // Counters (0 when absent); each add reads, adds 1 and stores, stopping at INT_MAX.
    int getTotalAppLaunch();
    void addTotalAppLaunch();
    int getTotalScratch();
    void addTotalScratch();
    int getTotalExpItem();
    void addTotalExpItem();
    int getTotalGameClear();
    void addTotalGameClear();
    int getTotalPicBookSnsShared();
    void addTotalPicBookSnsShared();

    // Item counts (0 when absent). use... has no floor: callers check the count first. Both
    // stop at the ends of the 32-bit range rather than wrap.
    int isItemExpAppear();
    void addItemExpAppear(int n);
    void useItemExpAppear(int n);
    int isItemEnemyAppear();
    void addItemEnemyAppear(int n);
    void useItemEnemyAppear(int n);
    bool isFirstItemExpAppear();  // false
    void setFirstItemExpAppear(bool flag);
    bool isFirstItemEnemyAppear();  // false
    void setFirstItemEnemyAppear(bool flag);

    bool receivedReservationPrivilege();  // false
    void setReceivedReservationPrivilege(bool flag);
    bool isBgmEnable();  // true
    void setBgmEnable(bool flag);
    bool isSeEnable();  // true
    void setSeEnable(bool flag);
    std::string getPlayingBgmPath();  // "stop"
    void setPlayingBgmPath(const std::string& path);
    bool isReviewed();  // false
    void setReviewed(bool flag);
    float getDeviceDefaultHeight();  // 1136.0
    void setDeviceDefaultHeight(float height);

    // Seconds by which the summon countdown must be advanced: now minus the last counted
    // moment, at most one summon interval, 1 when the clock went backwards.
    static int getSummonTimeLeft();
    // The same for the scratch countdown, with no upper cap.
    static int getScratchTimeLeft();
    // Logs the release status of the remote configuration and answers false.
    static bool isAppStatusInReview();
    // Where isAppStatusInReview reads the release status, for tests; until one is set (and
    // after a null one) it reads the remote configuration's (Ads::Nimbet::getReleaseStatus).
    static void setReleaseStatusSource(std::function<int()> source);

private:
    DataManager();

    // The store in use (tests may reopen it elsewhere, so it is fetched at each access).
    static engine::UserDefault& store();
    static std::string familyKey(const char* prefix, const std::string& id);
    bool getBool(const std::string& key, bool fallback);
    int getInt(const std::string& key, int fallback);
    std::int64_t getTime(const std::string& key, std::int64_t fallback);
    void setTime(const std::string& key, std::int64_t value);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
};

}  // namespace common
