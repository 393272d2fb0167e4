// The data-file readers and lookups: the prey draw, the current-form record, quest keys, hints,
// and what broken content gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Common/GameData.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

using common::GameData;
using engine::Value;
using engine::ValueMap;

// Each test sees the fixture's standard content until it replaces or removes a file with
// writeContent or removeContent; the GameData readers then have to give the new state. Fixed
// counts and names that a test does not write itself, such as the eight picture book records, come
// from that standard content.
class GameDataTest : public orvane_test::RulesFixture {};

// The probability is passed as ready-made XML, so that a case can choose between a real and an
// integer element.
std::string entry(const std::string& probability, const std::string& kind) {
    return "<dict><key>probability</key>" + probability + "<key>enemyCharacterKey</key><string>" + kind +
           "</string></dict>";
}

TEST_F(GameDataTest, PreyDrawByRoll) {
    // Rolls run from 1 to 1000, in tenths of a per cent, and a roll takes the first row whose
    // running sum reaches it. With 12.5, 37.5 and 50 the sums are 125, 500 and 1000, so 125 still
    // gives the first row and 126 the second. In the last case the sums end at 500 + 499 = 999, so
    // a roll of 1000 draws nothing.
    const struct {
        const char* name;
        std::string table;
        std::vector<std::pair<int, const char*>> rolls;  // roll -> kind ("" = nothing drawn)
    } cases[] = {
        {"running sum",
         entry("<real>12.5</real>", "nomal_a") + entry("<real>37.5</real>", "nomal_b") +
             entry("<real>50</real>", "rare_a"),
         {{1, "nomal_a"}, {125, "nomal_a"}, {126, "nomal_b"}, {500, "nomal_b"}, {501, "rare_a"}, {1000, "rare_a"}}},
        {"one decimal is exact",
         entry("<real>0.7</real>", "rare_a") + entry("<real>99.3</real>", "nomal_b"),
         {{7, "rare_a"}, {8, "nomal_b"}, {1000, "nomal_b"}}},
        {"integers count as per cent",
         entry("<integer>50</integer>", "rare_a") + entry("<integer>50</integer>", "nomal_b"),
         {{500, "rare_a"}, {501, "nomal_b"}, {1000, "nomal_b"}}},
        {"not_character stands for nomal_a",
         entry("<real>100</real>", "not_character"),
         {{1, "nomal_a"}, {1000, "nomal_a"}}},
        {"a draw beyond the sum takes nothing",
         entry("<real>50</real>", "rare_a") + entry("<real>49.9</real>", "nomal_b"),
         {{999, "nomal_b"}, {1000, ""}}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the reader must not go on using the table of the
        // case before.
        writeContent("gameInfo/EnemyAdventProbability.plist",
                     "<dict><key>lv2</key><array>" + c.table + "</array></dict>");
        for (const auto& [roll, kind] : c.rolls)
            EXPECT_EQ(GameData::enemyKindForRoll(2, roll), kind) << c.name << ", roll " << roll;
    }
}

TEST_F(GameDataTest, RandomDrawNeverNamesNotCharacterAndFallsBackToNomalA) {
    // Level 1 always lands on not_character. Level 2 covers only 10 per cent, so most of its rolls
    // go past the table; the random draw then has to give nomal_a where enemyKindForRoll gives an
    // empty string.
    writeContent("gameInfo/EnemyAdventProbability.plist", "<dict><key>lv1</key><array>" +
                                                              entry("<real>100</real>", "not_character") +
                                                              "</array>"
                                                              "<key>lv2</key><array>" +
                                                              entry("<real>10</real>", "rare_a") + "</array></dict>");
    // A fixed seed makes the 200 draws the same on every run.
    engine::Random::getInstance().seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(GameData::drawEnemyKind(1), "nomal_a");
        std::string kind = GameData::drawEnemyKind(2);
        EXPECT_TRUE(kind == "rare_a" || kind == "nomal_a") << kind;
        EXPECT_EQ(GameData::drawEnemyKind(9), "nomal_a");  // no table at level 9
    }
    // Only the not_character marker is translated; another kind passes through unchanged.
    EXPECT_EQ(GameData::enemyKindKey("not_character"), "nomal_a");
    EXPECT_EQ(GameData::enemyKindKey("sp_rare_b"), "sp_rare_b");
}

TEST_F(GameDataTest, CurrentFormIsTheFirstEntryWithGameInfos) {
    // Three entries share key 2 and level 3. The first has no MainGameInfos and is passed over,
    // the second is the answer, and the third must not show through. The second writes its level
    // as a real, which still has to match the integer 3.
    writeContent("gameInfo/AllCharacters.plist", R"(<dict><key>MainCharacters</key><array>
      <dict><key>key</key><string>2</string><key>level</key><integer>3</integer><key>no</key><integer>4</integer>
        <key>name</key><string>Without infos</string></dict>
      <dict><key>key</key><string>2</string><key>level</key><real>3</real><key>no</key><integer>5</integer>
        <key>name</key><string>Second</string>
        <key>MainGameInfos</key><dict><key>evolutionNecessaryPoint</key><real>45</real>
          <key>evolutionDeterminationMethod</key><string>POINT</string></dict></dict>
      <dict><key>key</key><string>2</string><key>level</key><integer>3</integer><key>no</key><integer>6</integer>
        <key>name</key><string>Third</string>
        <key>MainGameInfos</key><dict><key>evolutionNecessaryPoint</key><integer>99</integer>
          <key>evolutionDeterminationMethod</key><string>POINT</string><key>evolutionOfTalkBefore</key><true/></dict></dict>
    </array><key>storyStill</key><array/></dict>)");

    ValueMap info = GameData::mainCharacterInfo(3, "2");
    EXPECT_TRUE(info["infoExists"].asBool());
    // The file holds a real 45, yet the record compares equal to an integer Value, as does the
    // level below.
    EXPECT_EQ(info["evolutionNecessaryPoint"], Value(45));
    EXPECT_EQ(info["no"], Value(5));
    EXPECT_EQ(info["name"], Value("Second"));
    EXPECT_EQ(info["level"], Value(3));
    EXPECT_EQ(info["key"], Value("2"));
    // The chosen entry lacks this key and gets false. A true here would mean that values of the
    // third entry had leaked in.
    EXPECT_EQ(info["evolutionOfTalkBefore"], Value(false));
    EXPECT_EQ(info["evolutionDeterminationMethod"], Value("POINT"));

    ValueMap none = GameData::mainCharacterInfo(4, "2");
    // Without a match the record holds nothing but the flag, so callers have to check infoExists
    // before they use the other fields.
    EXPECT_EQ(none, (ValueMap{{"infoExists", Value(false)}}));
}

TEST_F(GameDataTest, PicBookRecords) {
    engine::ValueVector all = GameData::mainCharacterPicBookInfos();
    // Stops the test if the list is short, because index 2 is read next.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[2]["key"], Value("3a"));
    EXPECT_EQ(all[2]["level_up_present_count"], Value(1));
    EXPECT_EQ(all[2]["stillPath"], Value("ccbResources/EvolutionDialog/form_3a.png"));
    EXPECT_EQ(GameData::mainCharacterPicBookInfo("7d")["name"], Value("Dawn"));
    // An unknown key gives an empty map, not the record of some other form.
    EXPECT_TRUE(GameData::mainCharacterPicBookInfo("9z").empty());
}

TEST_F(GameDataTest, QuestKeyFormatsTheCountAsAWholeNumber) {
    // The count is a real on purpose: the key must end in "100", without decimals, or it would not
    // match the key made from an integer count.
    ValueMap quest{
        {"clear_condition", Value(ValueMap{{"condition", Value("EXP_ITEM_GET_COUNT")}, {"count", Value(100.0)}})}};
    EXPECT_EQ(GameData::questKey(quest), "EXP_ITEM_GET_COUNT_100");
    EXPECT_EQ(GameData::questKey(GameData::quests().at(0).asValueMap()), "APP_LAUNCH_5");
}

TEST_F(GameDataTest, HintGroupIsFormAndStoredBranch) {
    // Groups are named form, underscore, branch, so form "3" with branch 2 reads "3_2". That group
    // holds the same messageKey twice, and the first one counts.
    writeContent("text/SubMessage.plist", R"(<dict>
      <key>1_0</key><array><dict><key>messageKey</key><string>tutorial_1</string><key>contents</key><string>Start</string></dict></array>
      <key>3_2</key><array>
        <dict><key>messageKey</key><string>tutorial_1</string><key>contents</key><string>First</string></dict>
        <dict><key>messageKey</key><string>tutorial_1</string><key>contents</key><string>Shadowed</string></dict></array>
    </dict>)");
    EXPECT_EQ(GameData::subMessage("1", 0, "tutorial_1"), Value("Start"));
    EXPECT_EQ(GameData::subMessage("3", 2, "tutorial_1"), Value("First"));
    // There is no group "3_1", and the lookup does not fall back to another branch of the same
    // form.
    EXPECT_TRUE(GameData::subMessage("3", 1, "tutorial_1").isNull());
    EXPECT_TRUE(GameData::subMessage("1", 0, "tutorial_9").isNull());
}

TEST_F(GameDataTest, TextsComeBackByteExact) {
    // The text mixes multi-byte characters with a real line break, since the escape is resolved by
    // the C++ literal before the file is written. Neither may be changed or trimmed on the way
    // back.
    writeContent("gameInfo/GeneralDialogText.plist",
                 "<dict><key>quest_not_clear</key><string>まだクリアしていません\nKeep going!</string></dict>");
    EXPECT_EQ(GameData::generalDialogText("quest_not_clear"), Value("まだクリアしていません\nKeep going!"));
    EXPECT_TRUE(GameData::generalDialogText("tutorial_now").isNull());
    EXPECT_EQ(GameData::endingPages(3).size(), 3u);
    // An ending without pages gives an empty list, so callers can loop over it without a check of
    // their own.
    EXPECT_TRUE(GameData::endingPages(4).empty());
    EXPECT_EQ(GameData::openingTexts().size(), 9u);
    EXPECT_EQ(GameData::evolutionQuestion("3a")["choice1"], Value("That way"));
    EXPECT_TRUE(GameData::evolutionQuestion("1").empty());
    EXPECT_EQ(GameData::itemInfo(1)["usedDescription"], Value("Used item 1."));
    EXPECT_TRUE(GameData::hasConversation("sub_evolution_3a_33"));
    EXPECT_FALSE(GameData::hasConversation("charaIllustType"));
    EXPECT_FALSE(GameData::hasConversation("afterStory"));
}

TEST_F(GameDataTest, BrokenContentIsLoggedOnceAndReadsEmpty) {
    // One file lacks a required key and the other is gone altogether. Both are read three times
    // below, and each problem may be logged only once.
    writeContent("gameInfo/Quest.plist", "<array><dict><key>text</key><string>No condition</string></dict></array>");
    removeContent("gameInfo/EnemyAdventProbability.plist");
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // A missing condition reads as an empty name and a count of 0, which joined by the
        // underscore give "_0". The "[0]" argument is the quest's place in the file and becomes
        // the start of the key path in the log.
        EXPECT_EQ(GameData::questKey(GameData::quests().at(0).asValueMap(), "[0]"), "_0");
        EXPECT_EQ(GameData::enemyKindForRoll(1, 1), "");
    }
    EXPECT_EQ(log.count("gameInfo/Quest.plist: [0].clear_condition: missing"), 1u);
    // With the whole file missing there is no key path to give, so "(file)" stands in its place.
    EXPECT_EQ(log.count("gameInfo/EnemyAdventProbability.plist: (file): missing"), 1u);
}

// A value of the wrong type is reported once with its file and key path instead of reading as 0
// or as the number's text without a word; a truncated file is read and logged once.
TEST_F(GameDataTest, WrongTypesAndTruncatedFilesAreLoggedOnceWithTheirPlace) {
    // The read function holds its own expectation where the fallback value matters; the line is
    // the text that must turn up in the log.
    struct Case {
        const char* file;
        std::string body;
        std::function<void()> read;
        const char* line;
    };
    // The first four cases have valid XML with a wrong type, and their line gives the file, the
    // key path, the expected type and what was found. The last one breaks off inside a string, so
    // it has no key path and just the file name is matched.
    const Case cases[] = {
        {"gameInfo/Quest.plist",
         "<array><dict><key>clear_condition</key><dict><key>condition</key><string>APP_LAUNCH</string>"
         "<key>count</key><string>five</string></dict></dict></array>",
         [] { EXPECT_EQ(GameData::questCount(GameData::quests().at(0).asValueMap(), "[0]"), 0); },
         "gameInfo/Quest.plist: [0].clear_condition.count: expected a number, got string \"five\""},
        {"gameInfo/EnemyAdventProbability.plist",
         "<dict><key>lv1</key><array><dict><key>probability</key><real>100</real>"
         "<key>enemyCharacterKey</key><integer>3</integer></dict></array></dict>",
         [] { GameData::enemyKindForRoll(1, 1); },
         "gameInfo/EnemyAdventProbability.plist: lv1[0].enemyCharacterKey: expected a string, got integer 3"},
        {"gameInfo/EnemyAdventProbability.plist",
         "<dict><key>lv1</key><array><dict><key>probability</key><string>100</string>"
         "<key>enemyCharacterKey</key><string>rare_a</string></dict></array></dict>",
         [] { GameData::enemyKindForRoll(1, 1); },
         "gameInfo/EnemyAdventProbability.plist: lv1[0].probability: expected a number, got string \"100\""},
        {"gameInfo/Quest.plist", "<array><dict><key>clear_condition</key><string>APP_LAUNCH</string></dict></array>",
         [] { EXPECT_EQ(GameData::questKey(GameData::quests().at(0).asValueMap(), "[0]"), "_0"); },
         "gameInfo/Quest.plist: [0].clear_condition: expected a dict, got string \"APP_LAUNCH\""},
        {"gameInfo/Stories.plist", "<array><dict><key>key</key><string>open",
         [] { EXPECT_TRUE(GameData::stories().empty()); }, "gameInfo/Stories.plist:"},
    };
    for (const Case& c : cases) {
        // Some expectations sit inside the read functions, which all cases run from the same loop;
        // the trace tells which case failed.
        SCOPED_TRACE(c.line);
        // What was already reported, and which files failed, is remembered outside the test. Both
        // have to be cleared before each case, or an earlier report could silence the one expected
        // here.
        GameData::resetReportedProblems();
        engine::FileUtils::getInstance().forgetFailures();
        writeContent(c.file, c.body);
        engine::LogCapture log;
        c.read();
        // Counts every line that names the file after one read. The later reads are compared with
        // this number rather than with 1, so a case may log more than one line as long as
        // repeating adds none.
        std::size_t first = log.count(c.file);
        for (int i = 0; i < 4; ++i) c.read();
        EXPECT_EQ(log.count(c.line), 1u);
        EXPECT_EQ(log.count(c.file), first) << "nothing more, however often the file is read";
    }
}

}  // namespace
