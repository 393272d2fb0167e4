/*
 * Pins down what DataManager keeps in the key-value store: the answer for an absent key, the key
 * and type of each value written, and the limits on counters and time differences. The fixture
 * supplies a store file at dbPath, a clock moved with at() and a recording host bridge. Tests
 * write through the setters and read through the getters, or go round them with stored(), the
 * store's own setters or plain SQLite when the raw row matters. The store, the clock and the
 * bridge are shared by the whole process, so whatever a test installs has to be taken out again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <functional>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "StateFixture.h"
#include "engine/base/Log.h"

namespace {

using common::DataManager;
using engine::Value;

DataManager& dm() { return *DataManager::getInstance(); }

// Adds a recording host bridge to the state fixture, so events that DataManager sends to the host
// are kept as a list of calls.
class State : public orvane_test::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        host = Ext::RecordingHostBridge::install();
    }
    void TearDown() override {
        // The bridge and the status source are static hooks; left in place, they would carry over
        // into the next test.
        Ext::HostBridge::install(nullptr);
        DataManager::setReleaseStatusSource(nullptr);
        StateFixture::TearDown();
    }
    Ext::RecordingHostBridge* host = nullptr;
};

TEST_F(State, AFreshInstallAnswersEveryDefaultAndWritesNothing) {
    // Both "latest" getters fall back to the current time when nothing is stored, which is also
    // why both time differences start at 0. The test relies on the fixture having set the clock to
    // kNoonTokyo.
    const int now = static_cast<int>(kNoonTokyo);
    const struct {
        const char* what;
        // A function rather than a value, so each getter runs in the loop below and a mismatch is
        // reported under its own name.
        std::function<Value()> get;
        Value expected;
    } cases[] = {
        {"main character key", [] { return dm().getMainCharacterKey(); }, Value("1")},
        {"level", [] { return Value(dm().getMainCharacterLevel()); }, Value(1)},
        {"exp", [] { return Value(dm().getCurrentExp()); }, Value(0)},
        {"have form", [] { return Value(dm().haveMainCharacter("2")); }, Value(false)},
        {"have prey", [] { return Value(dm().haveEnemy("nomal_a")); }, Value(false)},
        {"story", [] { return Value(dm().openedStory("sub_evolution_2_33")); }, Value(false)},
        {"sub-story mark", [] { return Value(dm().openedSubStory()); }, Value(0)},
        {"comp story", [] { return Value(dm().getCompStory()); }, Value(false)},
        {"ending", [] { return Value(dm().isOpenEnding("gameclear_7a")); }, Value(false)},
        {"cleared", [] { return Value(dm().isNowGameCleared()); }, Value(false)},
        {"branch", [] { return Value(dm().getEvolutionChoiced()); }, Value(0)},
        {"prev summons", [] { return Value(static_cast<int>(dm().getEnemyPrevSummonsTime())); }, Value(0)},
        {"summon latest", [] { return Value(static_cast<int>(dm().getSummonCountDownLatestTime())); }, Value(now)},
        {"scratch life", [] { return Value(dm().getScratchLife()); }, Value(5)},
        {"scratch prev", [] { return Value(static_cast<int>(dm().getScratchPrevPlayTime())); }, Value(0)},
        {"scratch latest", [] { return Value(static_cast<int>(dm().getScratchCountDownLatestTime())); }, Value(now)},
        {"daily bonus", [] { return Value(dm().isGrantDailyBonus()); }, Value(false)},
        {"quest item", [] { return Value(dm().isQuestItemReceived("APP_LAUNCH_5")); }, Value(false)},
        {"badge", [] { return Value(dm().isBatchList("nomal_a")); }, Value(false)},
        {"app launch", [] { return Value(dm().getTotalAppLaunch()); }, Value(0)},
        {"scratch total", [] { return Value(dm().getTotalScratch()); }, Value(0)},
        {"exp items", [] { return Value(dm().getTotalExpItem()); }, Value(0)},
        {"clears", [] { return Value(dm().getTotalGameClear()); }, Value(0)},
        {"shares", [] { return Value(dm().getTotalPicBookSnsShared()); }, Value(0)},
        {"exp advent", [] { return Value(dm().isItemExpAppear()); }, Value(0)},
        {"prey advent", [] { return Value(dm().isItemEnemyAppear()); }, Value(0)},
        {"first exp advent", [] { return Value(dm().isFirstItemExpAppear()); }, Value(false)},
        {"first prey advent", [] { return Value(dm().isFirstItemEnemyAppear()); }, Value(false)},
        {"reservation", [] { return Value(dm().receivedReservationPrivilege()); }, Value(false)},
        {"music", [] { return Value(dm().isBgmEnable()); }, Value(true)},
        {"effects", [] { return Value(dm().isSeEnable()); }, Value(true)},
        {"track", [] { return Value(dm().getPlayingBgmPath()); }, Value("stop")},
        {"reviewed", [] { return Value(dm().isReviewed()); }, Value(false)},
        {"height", [] { return Value(dm().getDeviceDefaultHeight()); }, Value(1136.0f)},
        {"summon time left", [] { return Value(DataManager::getSummonTimeLeft()); }, Value(0)},
        {"scratch time left", [] { return Value(DataManager::getScratchTimeLeft()); }, Value(0)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.get(), c.expected) << c.what;
    // The key is text even though it looks like a number, because other keys such as "7b" are not
    // numeric.
    EXPECT_EQ(dm().getMainCharacterKey().getType(), Value::Type::STRING);
    // Reading wrote nothing.
    sqlite3* db = nullptr;
    // A second, read-only connection looks at the file itself, without going through DataManager.
    // Read-only opening does not create a file, so this also requires that the store has already
    // made one.
    ASSERT_EQ(sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int tables = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // A store without a table has no rows to count, and a query on an absent table would fail to
    // prepare. When there is one, its name is looked up, so the test does not depend on it.
    if (tables > 0) {
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // SQLite owns this text and frees it with the statement, so it is copied into a string
        // before the finalize.
        std::string table = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        // A table name cannot be bound as a parameter, hence the quoted name inside the SQL text.
        ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT count(*) FROM \"" + table + "\"").c_str(), -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// Every write, with the key and typed value it must leave in the store.
struct Write {
    std::function<void()> set;
    const char* key;
    Value value;
};

// Nothing is written until set is called, so the child can run the list while the parent uses a
// second copy just for its keys and expected values. Keys made per item append the argument to a
// prefix: form "7b" gives sim_have_main_character_7b. The counter rows expect 1, so the list must
// run exactly once on an empty store, with the clock at kNoonTokyo for the time and date rows.
std::vector<Write> everyWrite() {
    const int now = static_cast<int>(orvane_test::StateFixture::kNoonTokyo);
    return {
        {[] { dm().setMainCharacterKey(Value("7b")); }, "sim_main_character_key", Value("7b")},
        {[] { dm().setMainCharacterLevel(9); }, "sim_main_character_level", Value(9)},
        {[] { dm().setExp(21); }, "sim_current_exp", Value(21)},
        {[] { dm().setHaveMainCharacter("7b", true); }, "sim_have_main_character_7b", Value(true)},
        {[] { dm().setHaveEnemy("sp_rare_b", true); }, "sim_have_enemy_sp_rare_b", Value(true)},
        {[] { dm().setOpenStory("evolution_2_1", true); }, "sim_open_story_evolution_2_1", Value(true)},
        {[] { dm().setOpenSubStory(66); }, "sim_open_substory", Value(66)},
        {[] { dm().setCompStory(true); }, "setCompStoryKey", Value(true)},
        {[] { dm().setOpenEnding("gameclear_7c", true); }, "sim_open_ending_gameclear_7c", Value(true)},
        {[] { dm().setNowGameCleared(true); }, "sim_now_game_cleared", Value(true)},
        {[] { dm().setEvolutionChoiced(2); }, "sim_evolution_choiced", Value(2)},
        {[] { dm().setEnemyPrevSummonsTime(1709607000); }, "sim_enemy_previous_summons_time", Value(1709607000)},
        {[] { dm().setSummonCountDownLatestTime(); }, "sim_summons_countdown_latest_log_time", Value(now)},
        {[] { dm().setScratchLife(2); }, "sim_scratch_life", Value(2)},
        {[] { dm().setScratchPrevPlayTime(1709600000); }, "sim_scratch_previous_play_time", Value(1709600000)},
        {[] { dm().setScratchCountDownLatestTime(); }, "sim_scratch_countdown_latest_log_time", Value(now)},
        {[] { dm().setGrantDailyBonus(true); }, "sim_daily_bonus_2024-3-5", Value(true)},
        {[] { dm().setQuestItemReceived("APP_LAUNCH_5", true); }, "sim_quest_item_received_APP_LAUNCH_5", Value(true)},
        {[] { dm().setBatchList("EXP_ITEM_GET_COUNT_100", true); }, "sim_batch_EXP_ITEM_GET_COUNT_100", Value(true)},
        {[] { dm().addTotalAppLaunch(); }, "sim_total_app_launch", Value(1)},
        {[] { dm().addTotalScratch(); }, "sim_total_scratch", Value(1)},
        {[] { dm().addTotalExpItem(); }, "sim_total_exp_item", Value(1)},
        {[] { dm().addTotalGameClear(); }, "sim_total_game_clear", Value(1)},
        {[] { dm().addTotalPicBookSnsShared(); }, "sim_total_pic_book_sns_shared_count", Value(1)},
        {[] { dm().addItemExpAppear(3); }, "simExpAppear", Value(3)},
        {[] { dm().addItemEnemyAppear(2); }, "simEnemyAppear", Value(2)},
        {[] { dm().setFirstItemExpAppear(true); }, "simFirstExpAppear", Value(true)},
        {[] { dm().setFirstItemEnemyAppear(true); }, "simFirstEnemyAppear", Value(true)},
        {[] { dm().setReceivedReservationPrivilege(true); }, "sim_reservation_privilege", Value(true)},
        {[] { dm().setBgmEnable(false); }, "sim_bgm_enable", Value(false)},
        {[] { dm().setSeEnable(false); }, "sim_se_enable", Value(false)},
        {[] { dm().setPlayingBgmPath("Sounds/kaiwa.mp3"); }, "playing_bgm", Value("Sounds/kaiwa.mp3")},
        {[] { dm().setReviewed(true); }, "reviewed", Value(true)},
        {[] { dm().setDeviceDefaultHeight(1137.7778f); }, "device_default_height", Value(1137.7778f)},
    };
}

TEST_F(State, EveryWriteIsCommittedUnderItsKeyBeforeItReturns) {
    // The writes run in a child killed outright once the last one has returned.
    engine::UserDefault::reset();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::UserDefault::openAt(dbPath);
        for (const Write& w : everyWrite()) w.set();
        // SIGKILL cannot be caught, so no destructor, exit handler or late flush runs. What the
        // parent finds afterwards was committed by the setters themselves.
        raise(SIGKILL);
        // Reached only if the signal did not end the child. It keeps the child from running on
        // into the parent's half of the test, and the WIFSIGNALED check then fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    sqlite3* db = nullptr;
    // Read-write access lets SQLite recover a journal that the killed child left behind. The check
    // yields a single row, "ok", when the file is sound.
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);

    engine::UserDefault::openAt(dbPath);
    for (const Write& w : everyWrite()) {
        const Value v = stored(w.key);
        EXPECT_EQ(v, w.value) << w.key << " holds " << v.getDescription();
        // The type is compared as well as the value, so a flag that comes back as a number is
        // caught.
        EXPECT_EQ(v.getType(), w.value.getType()) << w.key;
    }
    // And the getters read them back.
    EXPECT_EQ(dm().getMainCharacterKey(), Value("7b"));
    EXPECT_EQ(dm().getMainCharacterLevel(), 9);
    EXPECT_TRUE(dm().haveEnemy("sp_rare_b"));
    // The neighbouring key was not written: each prey has a flag of its own.
    EXPECT_FALSE(dm().haveEnemy("sp_rare_a"));
    EXPECT_FLOAT_EQ(dm().getDeviceDefaultHeight(), 1137.7778f);
    EXPECT_EQ(dm().getPlayingBgmPath(), "Sounds/kaiwa.mp3");
}

// Item counts may go below zero: 0 + 1 - 3 leaves -2. Callers cannot take a stored count to be at
// least 0.
TEST_F(State, CountersAddOneAndItemCountsHaveNoFloor) {
    dm().addTotalGameClear();
    dm().addTotalGameClear();
    EXPECT_EQ(dm().getTotalGameClear(), 2);
    dm().addItemExpAppear(1);
    dm().useItemExpAppear(3);
    EXPECT_EQ(dm().isItemExpAppear(), -2);
    dm().addItemEnemyAppear(5);
    dm().useItemEnemyAppear(5);
    EXPECT_EQ(dm().isItemEnemyAppear(), 0);
}

// A negative time reads back as 0, the same answer as for a summon that never happened; zero and
// positive times are kept as given.
TEST_F(State, APreviousSummonTimeIsNeverNegative) {
    for (auto [given, kept] : {std::pair{-5, 0}, {INT_MIN, 0}, {0, 0}, {1709607600, 1709607600}}) {
        dm().setEnemyPrevSummonsTime(given);
        EXPECT_EQ(dm().getEnemyPrevSummonsTime(), kept) << given;
    }
}

// Despite its name, the result is the time gone by since the stored moment, not the time
// remaining. It is capped at 40: 39 seconds away gives 39 and 41 gives 40. A clock set back gives
// 1 however far it moved, so both -1 and -100 end there.
TEST_F(State, SummonTimeLeftCountsElapsedSecondsCappedAtOneInterval) {
    const struct {
        double away;
        int left;
    } cases[] = {{0, 0}, {1, 1}, {39, 39}, {40, 40}, {41, 40}, {80, 40}, {7200, 40}, {-1, 1}, {-100, 1}};
    for (const auto& c : cases) {
        // Every row stores its starting moment afresh, so that the previous row's clock does not
        // count.
        at(kNoonTokyo);
        dm().setSummonCountDownLatestTime();
        at(kNoonTokyo + c.away);
        EXPECT_EQ(DataManager::getSummonTimeLeft(), c.left) << c.away;
    }
}

// The same elapsed count without the upper cap, so three hours away gives the full 10800 seconds.
// A clock set back again gives 1.
TEST_F(State, ScratchTimeLeftHasNoCap) {
    const struct {
        double away;
        int left;
    } cases[] = {{0, 0}, {599, 599}, {3 * 3600, 10800}, {-3600, 1}};
    for (const auto& c : cases) {
        at(kNoonTokyo);
        dm().setScratchCountDownLatestTime();
        at(kNoonTokyo + c.away);
        EXPECT_EQ(DataManager::getScratchTimeLeft(), c.left) << c.away;
    }
}

TEST_F(State, TimeDifferencesDoNotOverflow) {
    // A corrupt or far-off stored time: the difference needs more than 32 bits.
    auto& store = engine::UserDefault::getInstance();
    store.setIntegerForKey("sim_summons_countdown_latest_log_time", INT_MIN);
    store.setIntegerForKey("sim_scratch_countdown_latest_log_time", INT_MIN);
    // Noon minus INT_MIN is 1709607600 + 2147483648 = 3857091248, too large for an int. The summon
    // count is cut to 40 and the scratch count to INT_MAX, where a wrapped difference would be
    // negative.
    EXPECT_EQ(DataManager::getSummonTimeLeft(), 40);
    EXPECT_EQ(DataManager::getScratchTimeLeft(), INT_MAX);
    // The opposite direction: -2000000000 - 2147483647 is about -4.1 billion. It must count as a
    // clock set back and give 1, not wrap round to a positive number.
    at(-2000000000.0);
    store.setIntegerForKey("sim_summons_countdown_latest_log_time", INT_MAX);
    store.setIntegerForKey("sim_scratch_countdown_latest_log_time", INT_MAX);
    EXPECT_EQ(DataManager::getSummonTimeLeft(), 1);
    EXPECT_EQ(DataManager::getScratchTimeLeft(), 1);
    // The 64-bit ends, from a damaged file, and a clock at either end of the double range.
    for (double clock : {kNoonTokyo, 1e300, -1e300}) {
        at(clock);
        for (std::int64_t stored : {INT64_MIN, INT64_MAX}) {
            store.setInteger64ForKey("sim_summons_countdown_latest_log_time", stored);
            store.setInteger64ForKey("sim_scratch_countdown_latest_log_time", stored);
            const int summon = DataManager::getSummonTimeLeft(), scratch = DataManager::getScratchTimeLeft();
            // Both ends clamp to the same limit: no time has passed.
            EXPECT_TRUE(summon >= 0 && summon <= 40) << clock << " " << stored;
            EXPECT_GE(scratch, 0);
        }
    }
}

// Stored times are 64-bit seconds since 1970 under the same keys with the same type, so they
// hold past 2038; rows written as 32-bit values (older files) read the same.
TEST_F(State, TimesPast2038AreStoredWhole) {
    // About twice INT_MAX (2147483647), so a 32-bit step anywhere on the way would change the
    // value.
    const double after2038 = 4102444800.0;  // 2100-01-01 00:00 UTC
    const std::int64_t then = 4102444800;
    at(after2038);
    EXPECT_EQ(common::CommFunc::getNowTime(), then);
    dm().setEnemyPrevSummonsTime(then - 5);
    dm().setScratchPrevPlayTime(then - 7);
    dm().setSummonCountDownLatestTime();
    dm().setScratchCountDownLatestTime();
    // Reopening between the writes and the reads makes the values come back from the file.
    engine::UserDefault::openAt(dbPath);
    EXPECT_EQ(dm().getEnemyPrevSummonsTime(), then - 5);  // not the 0 a wrapped negative time gave
    EXPECT_EQ(dm().getScratchPrevPlayTime(), then - 7);
    EXPECT_EQ(stored("sim_enemy_previous_summons_time").getType(), Value::Type::INTEGER);
    // The stored start and the clock are both past the 32-bit range, yet their difference is small
    // and must come out exactly: 25 seconds for both counts.
    at(after2038 + 25);
    EXPECT_EQ(DataManager::getSummonTimeLeft(), 25);
    EXPECT_EQ(DataManager::getScratchTimeLeft(), 25);

    auto& store = engine::UserDefault::getInstance();
    store.setIntegerForKey("sim_scratch_previous_play_time", 1709607000);  // as a 32-bit row
    EXPECT_EQ(dm().getScratchPrevPlayTime(), 1709607000);
    // The 32-bit getter of a time past 2038 saturates instead of wrapping.
    EXPECT_EQ(store.getIntegerForKey("sim_enemy_previous_summons_time"), INT_MAX);
}

// Adding and using items saturate at the ends of int instead of wrapping, and the total counters
// stay at INT_MAX once they get there. A wrapped total would turn negative.
TEST_F(State, CountersAndItemCountsStopAtTheLimits) {
    auto& store = engine::UserDefault::getInstance();
    const char* counters[] = {"sim_total_app_launch", "sim_total_scratch", "sim_total_exp_item", "sim_total_game_clear",
                              "sim_total_pic_book_sns_shared_count"};
    for (const char* key : counters) store.setIntegerForKey(key, INT_MAX);
    dm().addTotalAppLaunch();
    dm().addTotalScratch();
    dm().addTotalExpItem();
    dm().addTotalGameClear();
    dm().addTotalPicBookSnsShared();
    for (const char* key : counters) EXPECT_EQ(stored(key), Value(INT_MAX)) << key;

    // Only results outside the range are clamped. INT_MIN + INT_MAX is exactly -1 and is kept,
    // while INT_MIN + 1 - INT_MAX falls far below and stops at INT_MIN. Using INT_MIN items from 0
    // would give 2147483648, one too many, so it stops at INT_MAX; negating the argument as an int
    // would already overflow.
    const struct {
        int held;
        std::function<void()> change;
        int expected;
    } items[] = {
        {INT_MAX, [] { dm().addItemExpAppear(2); }, INT_MAX},
        {INT_MIN, [] { dm().useItemExpAppear(2); }, INT_MIN},
        {INT_MIN + 1, [] { dm().useItemExpAppear(INT_MAX); }, INT_MIN},
        {INT_MIN, [] { dm().addItemExpAppear(INT_MAX); }, -1},
        {0, [] { dm().useItemExpAppear(INT_MIN); }, INT_MAX},
    };
    for (const auto& c : items) {
        store.setIntegerForKey("simExpAppear", c.held);
        c.change();
        EXPECT_EQ(dm().isItemExpAppear(), c.expected) << c.held;
    }
    // The prey count has its own key and methods, so both of its ends are tried separately.
    store.setIntegerForKey("simEnemyAppear", INT_MIN);
    dm().useItemEnemyAppear(1);
    EXPECT_EQ(dm().isItemEnemyAppear(), INT_MIN);
    store.setIntegerForKey("simEnemyAppear", INT_MAX);
    dm().addItemEnemyAppear(1);
    EXPECT_EQ(dm().isItemEnemyAppear(), INT_MAX);
}

// The grant is a flag under a key that holds the local date, so nothing has to be reset at
// midnight: a new date simply has no row. Setting the clock back to the 5th finds the old row
// again, and a change of zone alone can change the answer.
TEST_F(State, TheDailyBonusFollowsTheLocalDate) {
    dm().setGrantDailyBonus(true);  // 5 March, noon in Tokyo
    EXPECT_EQ(stored("sim_daily_bonus_2024-3-5"), Value(true));
    const double midnight = 1709650800.0;  // 2024-03-06 00:00 +09:00
    const struct {
        const char* zone;
        double epoch;
        bool granted;
    } cases[] = {
        {"Asia/Tokyo", kNoonTokyo, true},
        {"Asia/Tokyo", midnight - 1, true},  // 23:59:59 on the 5th
        {"Asia/Tokyo", midnight, false},     // a new day
        {"Asia/Tokyo", midnight + 86400, false},
        {"Asia/Tokyo", midnight - 1, true},          // the clock set back to the 5th
        {"Asia/Tokyo", kNoonTokyo - 86400, false},   // and back to the 4th
        {"UTC", midnight, true},                     // 15:00 UTC on the 5th
        {"America/Los_Angeles", kNoonTokyo, false},  // still the 4th there
    };
    for (const auto& c : cases) {
        engine::Clock::getInstance().setTimeZone(c.zone);
        at(c.epoch);
        EXPECT_EQ(dm().isGrantDailyBonus(), c.granted) << c.zone << " " << static_cast<long long>(c.epoch);
    }
    engine::Clock::getInstance().setTimeZone("UTC");
    at(1735689600.0);  // 2025-01-01 00:00 UTC
    // Yesterday's grant is written straight to the store. One second after 2024-12-31 ends, the
    // key has a new year, month and day, so that grant no longer counts.
    engine::UserDefault::getInstance().setBoolForKey("sim_daily_bonus_2024-12-31", true);
    EXPECT_FALSE(dm().isGrantDailyBonus());
    dm().setGrantDailyBonus(true);
    EXPECT_EQ(stored("sim_daily_bonus_2025-1-1"), Value(true));
}

// A host that reads the quest flag at the moment the event reaches it.
class FlagReadingHost : public Ext::RecordingHostBridge {
public:
    void trackEvent(const std::string& c, const std::string& a, const std::string& l) override {
        // The event's label is the quest key itself, so it can be used to look up the flag.
        flagAtEvent = DataManager::getInstance()->isQuestItemReceived(l);
        RecordingHostBridge::trackEvent(c, a, l);
    }
    // Starts as true, so the test's expectation of false can be met only by an event that really
    // arrived and found no flag.
    bool flagAtEvent = true;
};

TEST_F(State, AQuestRewardSendsItsEventBeforeTheFlagIsStored) {
    auto bridge = std::make_unique<FlagReadingHost>();
    // Kept before the move, as the bridge belongs to HostBridge afterwards. It takes the place of
    // the recorder installed by SetUp.
    auto* seen = bridge.get();
    Ext::HostBridge::install(std::move(bridge));
    dm().setQuestItemReceived("APP_LAUNCH_5", true);
    ASSERT_EQ(seen->calls().size(), 1u);
    EXPECT_EQ(seen->calls()[0],
              (Ext::RecordingHostBridge::Call{"trackEvent", {"Quest", "QuestPresentReceived", "APP_LAUNCH_5"}}));
    // The event went out while the flag was still unset; the next line shows the flag stored once
    // the setter has returned.
    EXPECT_FALSE(seen->flagAtEvent);
    EXPECT_TRUE(dm().isQuestItemReceived("APP_LAUNCH_5"));

    // Taking a flag back is silent: only a change to true reports a received reward.
    seen->clear();
    dm().setQuestItemReceived("APP_LAUNCH_5", false);
    EXPECT_TRUE(seen->calls().empty());
    EXPECT_FALSE(dm().isQuestItemReceived("APP_LAUNCH_5"));
}

// The status from the source is logged but does not affect the answer, which is false for 1, for 0
// and with no source at all. Without a source the logged status is -99.
TEST_F(State, TheAppIsNeverInReview) {
    for (auto [source, line] : {std::pair<std::function<int()>, const char*>{nullptr, "status[-99]"},
                                {[] { return 1; }, "status[1]"},
                                {[] { return 0; }, "status[0]"}}) {
        DataManager::setReleaseStatusSource(source);
        engine::LogCapture log;
        EXPECT_FALSE(DataManager::isAppStatusInReview());
        // The whole log is compared, so exactly one line may be written per query.
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("DataManager::isAppStatusInReview ") + line});
    }
}

TEST_F(State, ACorruptStoreStartsFromDefaults) {
    dm().setMainCharacterLevel(7);
    // Closes the store first, so that no open connection still holds the file while it is
    // overwritten.
    engine::UserDefault::reset();
    {
        // The inner block closes the stream, so the bytes are on file before the store is opened
        // again. The repeated byte cannot pass for the header with which a SQLite file begins.
        std::ofstream garbage(dbPath, std::ios::binary | std::ios::trunc);
        garbage << std::string(8192, '\x5A');
    }
    // A write-ahead log left from the old store could still hold its pages, so it goes too.
    // Removing a file that does not exist is not an error here.
    std::filesystem::remove(dbPath + "-wal");
    engine::UserDefault::openAt(dbPath);
    // The 7 written earlier is gone and the defaults answer instead. The write that follows shows
    // that the replacement store accepts data and is not merely empty.
    EXPECT_EQ(dm().getMainCharacterLevel(), 1);
    EXPECT_EQ(dm().getScratchLife(), 5);
    dm().setMainCharacterLevel(2);
    EXPECT_EQ(dm().getMainCharacterLevel(), 2);
}

}  // namespace
