// The game rules on the fixture content: completion rates, quests and their badges, the badge
// reset, the scratch reminder, the daily-bonus check, the item text, rarities and the item wave's
// draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

using common::DataManager;
using common::SimFunc;
using engine::Value;
using engine::ValueMap;

// Runs the rules on RulesFixture's content and store. TearDown has to drop the dialog hooks before
// the base class takes the world down, because a test may install hooks that refer to its own
// locals.
class SimFuncTest : public orvane_test::RulesFixture {
protected:
    DataManager& dm() { return *DataManager::getInstance(); }
    void TearDown() override {
        // The daily-bonus test passes lambdas that capture a local counter by reference; left
        // installed, they would point into a finished stack frame when a later test calls
        // checkDailyBonus().
        SimFunc::setDailyBonusDialogHooks({});
        RulesFixture::TearDown();
    }
};

// Builds one quest in the shape of an entry of gameInfo/Quest.plist, so clearedQuest() can be
// asked directly without a content file. The present is a fixed single ExpItem; callers vary only
// the condition and the count.
ValueMap quest(const std::string& condition, int count) {
    return ValueMap{{"clear_condition", Value(ValueMap{{"condition", Value(condition)}, {"count", Value(count)}})},
                    {"present_item", Value(ValueMap{{"item", Value("ExpItem")}, {"count", Value(1)}})}};
}

TEST_F(SimFuncTest, ConstantsAndDrops) {
    EXPECT_EQ(SimFunc::getEnemySummonsInterval(), 40);
    // The capture starts before both calls, so the count of 2 below shows that the line is written
    // per call and not just the first time.
    engine::LogCapture log;
    EXPECT_EQ(SimFunc::getEnemySummonsMax(), 16);
    EXPECT_EQ(SimFunc::getEnemySummonsMax(), 16);
    EXPECT_EQ(log.count("getEnemySummonsMax:16"), 2u);
    // Without an argument the result equals that for 1; from there it grows by 2 a step: 2, 4, 6.
    EXPECT_EQ(SimFunc::getExpItemEnemyDroppedCount(), 2);
    EXPECT_EQ(SimFunc::getExpItemEnemyDroppedCount(1), 2);
    EXPECT_EQ(SimFunc::getExpItemEnemyDroppedCount(2), 4);
    EXPECT_EQ(SimFunc::getExpItemEnemyDroppedCount(3), 6);
}

// The single-precision formula of the rules gives 52 for 53 of 100; the rate is exact.
TEST_F(SimFuncTest, RatesAreExactIntegers) {
    // Fractions are cut off, not rounded: 2 of 3 gives 66 and 199 of 200 gives 99, so a nearly
    // full collection does not read as 100. A whole of 0 gives 0, even with a part of 3, instead
    // of dividing by zero.
    const struct {
        int part, whole, rate;
    } cases[] = {{53, 100, 53}, {59, 100, 59}, {7, 10, 70}, {9, 10, 90}, {1, 3, 33},    {2, 3, 66},
                 {10, 10, 100}, {0, 5, 0},     {0, 0, 0},   {3, 0, 0},   {199, 200, 99}};
    for (const auto& c : cases) EXPECT_EQ(SimFunc::percentOf(c.part, c.whole), c.rate) << c.part << " of " << c.whole;
}

TEST_F(SimFuncTest, PreyCompletionCountsNomalAsMet) {
    // 10 prey, 4 of them nomal: 40 % at the start.
    EXPECT_EQ(SimFunc::getEnemyCharacterCompleteRate(), 40);
    dm().setHaveEnemy("nomal_a", true);  // already counted
    dm().setHaveEnemy("rare_a", true);
    dm().setHaveEnemy("sp_rare_c", true);
    // rare_a and sp_rare_c are new and nomal_a changes nothing, so 4 + 2 of 10 are met. Counting
    // nomal_a again would give 70.
    EXPECT_EQ(SimFunc::getEnemyCharacterCompleteRate(), 60);

    ValueMap complete = quest("ENEMY_COMPLETE", 100);
    EXPECT_FALSE(SimFunc::clearedQuest(complete));
    // The four kinds still unmet: 6 + 4 makes 10 of 10. The quest map itself stays the same, so
    // its changed answer comes from the store.
    for (const char* k : {"rare_b", "rare_c", "sp_rare_a", "sp_rare_b"}) dm().setHaveEnemy(k, true);
    EXPECT_EQ(SimFunc::getEnemyCharacterCompleteRate(), 100);
    EXPECT_TRUE(SimFunc::clearedQuest(complete));

    // The file has already been used by the calls above, so this also requires the next call to
    // see the replaced content. An empty list is the 0 of 0 case and gives 0.
    writeContent("gameInfo/PicBookEnemyCharacter.plist", "<array/>");
    EXPECT_EQ(SimFunc::getEnemyCharacterCompleteRate(), 0);
}

TEST_F(SimFuncTest, FormCompletionCountsEntriesAtLevelZeroOrOne) {
    // Four entries with the keys 1, 2, 2 and 3. The level 1 entry counts although nothing has been
    // set as owned, which gives 1 of 4, or 25 %.
    writeContent("gameInfo/AllCharacters.plist", R"(<dict><key>MainCharacters</key><array>
      <dict><key>key</key><string>1</string><key>level</key><integer>1</integer><key>no</key><integer>1</integer><key>name</key><string>a</string></dict>
      <dict><key>key</key><string>2</string><key>level</key><integer>2</integer><key>no</key><integer>2</integer><key>name</key><string>b</string></dict>
      <dict><key>key</key><string>2</string><key>level</key><integer>3</integer><key>no</key><integer>3</integer><key>name</key><string>c</string></dict>
      <dict><key>key</key><string>3</string><key>level</key><integer>4</integer><key>no</key><integer>4</integer><key>name</key><string>d</string></dict>
    </array><key>storyStill</key><array/></dict>)");
    EXPECT_EQ(SimFunc::getMainCharacterCompleteRate(), 25);
    // Ownership is kept by key while the rate counts entries: key 2 covers the entries at levels 2
    // and 3, so 3 of 4 are met with one call.
    dm().setHaveMainCharacter("2", true);
    EXPECT_EQ(SimFunc::getMainCharacterCompleteRate(), 75);
    writeContent("gameInfo/AllCharacters.plist", "<dict><key>MainCharacters</key><array/></dict>");
    EXPECT_EQ(SimFunc::getMainCharacterCompleteRate(), 0);
}

TEST_F(SimFuncTest, EachConditionComparesItsCounterWithAtLeast) {
    // The two steps run one after the other on the same store: the first brings the counter just
    // short of the count, the second brings it to the count exactly. A comparison with "greater
    // than" would fail after the second.
    struct Case {
        const char* condition;
        int count;
        std::function<void()> reachOneBelow, reach;
    };
    // Makes a step that calls one counter method n times. Both n and the method pointer are
    // captured by value, because the step runs after this call has returned.
    auto times = [](int n, void (DataManager::*add)()) {
        return [n, add] {
            for (int i = 0; i < n; ++i) (DataManager::getInstance()->*add)();
        };
    };
    // The steps add to what is there, so they rely on the fresh store from SetUp. The store is not
    // reset between cases; they stay independent because each one moves a different counter. An
    // empty first step means the starting value is already below the count.
    const Case cases[] = {
        {"APP_LAUNCH", 5, times(4, &DataManager::addTotalAppLaunch), times(1, &DataManager::addTotalAppLaunch)},
        {"MINI_GAME_PLAY", 3, times(2, &DataManager::addTotalScratch), times(1, &DataManager::addTotalScratch)},
        {"EXP_ITEM_GET_COUNT", 3, times(2, &DataManager::addTotalExpItem), times(1, &DataManager::addTotalExpItem)},
        {"PIC_BOOK_SNS_SHARE", 2, times(1, &DataManager::addTotalPicBookSnsShared),
         times(1, &DataManager::addTotalPicBookSnsShared)},
        {"GAME_CLEAR", 1, [] {}, times(1, &DataManager::addTotalGameClear)},
        // 10 prey, 4 nomal: 40 % at the start, one more met is 50 %.
        {"ENEMY_COMPLETE", 50, [] {}, [this] { dm().setHaveEnemy("rare_b", true); }},
        // 8 entries, one at level 1: 3 of 8 is 37 %, 4 of 8 is 50 %.
        {"MAIN_CHARACTER_COMPLETE", 50,
         [this] {
             dm().setHaveMainCharacter("2", true);
             dm().setHaveMainCharacter("3a", true);
         },
         [this] { dm().setHaveMainCharacter("7a", true); }},
    };
    for (const Case& c : cases) {
        ValueMap q = quest(c.condition, c.count);
        c.reachOneBelow();
        EXPECT_FALSE(SimFunc::clearedQuest(q)) << c.condition;
        c.reach();
        EXPECT_TRUE(SimFunc::clearedQuest(q)) << c.condition;
    }
    // With a count of 0, a counter taken as 0 would satisfy "at least", so false here shows that
    // an unknown condition is refused rather than read as zero.
    ValueMap unknown = quest("LOGIN_STREAK", 0);
    EXPECT_FALSE(SimFunc::clearedQuest(unknown));
}

// checkClearQuest() reports whether a badge was newly raised, not whether a quest is cleared. The
// badge key joins condition and count, as in APP_LAUNCH_5. The last call returns false although
// the quest still holds, because its badge is already up.
TEST_F(SimFuncTest, ClearedQuestRaisesItsBadgeOnce) {
    for (int day = 1; day <= 4; ++day) dm().addTotalAppLaunch();
    EXPECT_FALSE(SimFunc::checkClearQuest());
    EXPECT_FALSE(dm().isBatchList("APP_LAUNCH_5"));
    dm().addTotalAppLaunch();  // the fifth day with a daily bonus
    EXPECT_TRUE(SimFunc::checkClearQuest());
    EXPECT_TRUE(dm().isBatchList("APP_LAUNCH_5"));
    EXPECT_FALSE(SimFunc::checkClearQuest());
}

TEST_F(SimFuncTest, QuestsSharingAKeyRaiseOneBadge) {
    // The first two quests differ in their present and in how the count is written, integer 5
    // against real 5, yet both must form the key APP_LAUNCH_5. The third has an unknown condition
    // with a count of 0.
    writeContent("gameInfo/Quest.plist", R"(<array>
      <dict><key>clear_condition</key><dict><key>condition</key><string>APP_LAUNCH</string><key>count</key><integer>5</integer></dict>
        <key>present_item</key><dict><key>item</key><string>ItemNo0</string><key>count</key><integer>1</integer></dict></dict>
      <dict><key>clear_condition</key><dict><key>condition</key><string>APP_LAUNCH</string><key>count</key><real>5</real></dict>
        <key>present_item</key><dict><key>item</key><string>EnemyItem</string><key>count</key><integer>1</integer></dict></dict>
      <dict><key>clear_condition</key><dict><key>condition</key><string>NEVER</string><key>count</key><integer>0</integer></dict>
        <key>present_item</key><dict><key>item</key><string>ExpItem</string><key>count</key><integer>1</integer></dict></dict>
    </array>)");
    for (int day = 1; day <= 5; ++day) dm().addTotalAppLaunch();
    EXPECT_TRUE(SimFunc::checkClearQuest());
    // Both quests were cleared by the first call; a badge kept per quest, or a separate key for
    // the real number, could leave something new to report here.
    EXPECT_FALSE(SimFunc::checkClearQuest());
    EXPECT_TRUE(dm().isBatchList("APP_LAUNCH_5"));
    EXPECT_FALSE(dm().isBatchList("NEVER_0"));
}

TEST_F(SimFuncTest, CreateBatchListLowersEveryContentKeyOnly) {
    std::vector<std::string> contentKeys = {"APP_LAUNCH_5",
                                            "EXP_ITEM_GET_COUNT_100",
                                            "MAIN_CHARACTER_COMPLETE_50",
                                            "tutorial_text_1",
                                            "gameclear_7d",
                                            "1",
                                            "3b",
                                            "7c",
                                            "nomal_a",
                                            "sp_rare_c"};
    for (const std::string& k : contentKeys) dm().setBatchList(k, true);
    // This key belongs to no content entry, so the reset has to leave it raised; wiping every
    // stored badge would fail the last check.
    dm().setBatchList("sub_evolution_2_33", true);
    SimFunc::createBatchList();
    for (const std::string& k : contentKeys) {
        EXPECT_FALSE(dm().isBatchList(k)) << k;
        // The store must hold an explicit false under the prefixed key, which the check through
        // isBatchList() does not show by itself.
        EXPECT_EQ(stored("sim_batch_" + k), Value(false)) << k;
    }
    EXPECT_TRUE(dm().isBatchList("sub_evolution_2_33"));
}

TEST_F(SimFuncTest, ScratchReminderWaitsForTheMissingLives) {
    // The delay is 600 for each life missing from 5: with 3 lives, 2 × 600 = 1200. At 5 or more
    // nothing is missing, so there is no bridge call at all, not even a cancel.
    const struct {
        int lives;
        int delay;  // 0: nothing scheduled
    } cases[] = {{0, 3000}, {3, 1200}, {4, 600}, {5, 0}, {6, 0}};
    for (const auto& c : cases) {
        // The recorder keeps calls from earlier rounds, and the checks below rely on exact
        // positions and an exact size.
        host->clear();
        dm().setScratchLife(c.lives);
        engine::LogCapture log;
        SimFunc::setLocalNotification();
        if (c.delay == 0) {
            EXPECT_TRUE(host->calls().empty()) << c.lives;
            EXPECT_FALSE(log.contains("SimFunc::setLocalNotification")) << c.lives;
            continue;
        }
        ASSERT_EQ(host->calls().size(), 2u) << c.lives;
        // The cancel has to come first: both calls use the number 1, so in the other order the new
        // reminder would be the one cancelled.
        EXPECT_EQ(describe(host->calls()[0]), "cancelLocalNotification(1)");
        EXPECT_EQ(describe(host->calls()[1]),
                  "showLocalNotification(\"Your Lucky Scratch-off is back!\", " + std::to_string(c.delay) + ", 1)");
        EXPECT_EQ(log.count("SimFunc::setLocalNotification"), 1u);
    }
}

TEST_F(SimFuncTest, DailyBonusOpensOneDialogUntilGranted) {
    int shown = 0;
    // The first hook answers whether a dialog is already open, the second opens one. Here the
    // counter plays both parts, so the second check finds a dialog open and adds none.
    SimFunc::setDailyBonusDialogHooks({[&] { return shown > 0; }, [&] { ++shown; }});
    SimFunc::checkDailyBonus();
    SimFunc::checkDailyBonus();  // the first dialog has not entered yet
    EXPECT_EQ(shown, 1);
    // Back to "no dialog open", so only the grant recorded on the next line can hold the dialog
    // back.
    shown = 0;
    dm().setGrantDailyBonus(true);
    SimFunc::checkDailyBonus();
    EXPECT_EQ(shown, 0);
    at(kNoonTokyo + 86400);  // tomorrow has its own key
    SimFunc::checkDailyBonus();
    EXPECT_EQ(shown, 1);
}

// No hooks are installed here. The item count is read before the check so that the test compares a
// change and does not depend on the starting amount.
TEST_F(SimFuncTest, DailyBonusWithoutAMainGameGrantsNothing) {
    // Nowhere to attach the dialog: the grant waits for the next check.
    const int items = dm().isItemExpAppear();
    SimFunc::checkDailyBonus();
    EXPECT_FALSE(dm().isGrantDailyBonus());
    EXPECT_EQ(dm().isItemExpAppear(), items);
}

TEST_F(SimFuncTest, ItemUsedText) {
    engine::LogCapture log;
    // Number 7 has no text of its own and gets the general sentence, while 0 has one in the
    // content. The log is compared as a whole, so it must be cleared between the two calls.
    EXPECT_EQ(SimFunc::getItemUsedText(7), "アイテムを使いました");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"アイテム使いました番号:7", "キーがない。。。"}));
    log.clear();
    EXPECT_EQ(SimFunc::getItemUsedText(0), "Used item 0.");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"アイテム使いました番号:0", "キーありました"}));
}

TEST_F(SimFuncTest, CurrentFormFollowsTheStore) {
    EXPECT_EQ(SimFunc::getMainCharacterInfo()["evolutionNecessaryPoint"], Value(30));
    dm().setMainCharacterKey(Value("3b"));
    dm().setMainCharacterLevel(3);
    ValueMap info = SimFunc::getMainCharacterInfo();
    EXPECT_EQ(info["evolutionDeterminationMethod"], Value("CHOICE_TALK"));
    EXPECT_EQ(info["evolutionOfTalkBefore"], Value(true));
    EXPECT_EQ(SimFunc::getEvolutionNecessaryPoint(info), 90);
    // The key stays 3b, but there is no entry for it at level 4. The result is then a map with
    // infoExists false, and the necessary points come from the fallback constant.
    dm().setMainCharacterLevel(4);
    EXPECT_FALSE(SimFunc::getMainCharacterInfo()["infoExists"].asBool());
    EXPECT_EQ(SimFunc::getEvolutionNecessaryPoint(SimFunc::getMainCharacterInfo()),
              SimFunc::kFallbackEvolutionNecessaryPoint);
}

TEST_F(SimFuncTest, RarityAndItemWaveKinds) {
    // "sp_rare_a" contains "rare_a", so a plain search for the shorter name, made first, would
    // give 2 instead of 3. An empty kind falls to the lowest rarity.
    const struct {
        const char* kind;
        int rarity;
    } rarities[] = {{"nomal_a", 1}, {"rare_a", 2}, {"rare_c", 2}, {"sp_rare_a", 3}, {"sp_rare_c", 3}, {"", 1}};
    for (const auto& c : rarities) EXPECT_EQ(SimFunc::getEnemyRarity(c.kind), c.rarity) << c.kind;

    // The numbers sit at the edges of the ranges: 5 and 12 both give nomal_b, 13 and 19 nomal_a. A
    // number below the range also gives nomal_a.
    const struct {
        int number;
        const char* kind;
    } kinds[] = {{0, "nomal_a"}, {1, "sp_rare_a"}, {2, "sp_rare_b"}, {3, "sp_rare_c"}, {4, "rare_a"},
                 {5, "nomal_b"}, {12, "nomal_b"},  {13, "nomal_a"},  {19, "nomal_a"},  {-1, "nomal_a"}};
    // The kinds are C strings, so they are compared by content; EXPECT_EQ would compare the
    // addresses.
    for (const auto& c : kinds) EXPECT_STREQ(SimFunc::getItemSummonEnemyKind(c.number), c.kind) << c.number;
}

TEST_F(SimFuncTest, ItemWaveDrawStartsSpecialAndTurnsRepeatsToZero) {
    engine::LogCapture log;
    // Fixed seeds make a failure repeatable, and forty of them give the range checks a spread of
    // draws. Each seed serves all three draws of its round.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::getInstance().seed(seed);
        // The first draw stays within 1 to 3, the numbers that the kind table above maps to the
        // three sp_rare kinds.
        int first = SimFunc::drawItemSummonNumber(1, {});
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 3);
        // Every number from 0 to 19 drawn before: whatever comes is a repeat.
        std::vector<int> all;
        for (int n = 0; n < 20; ++n) all.push_back(n);
        EXPECT_EQ(SimFunc::drawItemSummonNumber(2, all), 0);
        int later = SimFunc::drawItemSummonNumber(3, {});
        EXPECT_GE(later, 0);
        EXPECT_LE(later, 19);
    }
    // The first pattern stops at the bracket because the drawn number varies; the second includes
    // the 0, so the log must show the number after a repeat has been replaced.
    EXPECT_EQ(log.count("1 itemUseSummonCount[2]----randSummonNo["), 40u);
    EXPECT_EQ(log.count("2 itemUseSummonCount[2]----randSummonNo[0]"), 40u);
}

}  // namespace
