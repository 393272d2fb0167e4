// Readers and lookups over the game's data files (property lists among the resources).
//
// Nothing is cached: every call loads its file again, so an edited file is seen at once.
// Bad content never crashes: a missing file, a root of the wrong type, a missing required key or
// one of the wrong type gives the empty value (0, "", false, an empty container) and one log line
// naming the file and the key path ("gameInfo/Quest.plist: [3].clear_condition: missing"), logged
// once per process (a file that does not read is not read again: FileUtils' failure memory);
// orvane-lint reports the same problems to authors. Integers and reals read interchangeably
// (<real>5</real> counts as 5, <integer>50</integer> as 50 per cent).
//
// Records handed out are value maps as read, with the numbers the code relies on normalised:
// "level", "no" and "evolutionNecessaryPoint" are ints, "key" and "name" strings.
//
// Main thread only.
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace common {

class GameData {
public:
    static constexpr const char* kAllCharacters = "gameInfo/AllCharacters.plist";
    static constexpr const char* kEnemyAdventProbability = "gameInfo/EnemyAdventProbability.plist";
    static constexpr const char* kPicBookEnemyCharacter = "gameInfo/PicBookEnemyCharacter.plist";
    static constexpr const char* kQuest = "gameInfo/Quest.plist";
    static constexpr const char* kStories = "gameInfo/Stories.plist";
    static constexpr const char* kEvolutionQuestion = "gameInfo/EvolutionQuestion.plist";
    static constexpr const char* kItemInfos = "gameInfo/itemInfos.plist";
    static constexpr const char* kGeneralDialogText = "gameInfo/GeneralDialogText.plist";
    static constexpr const char* kEndingList = "gameInfo/EndingList.plist";
    static constexpr const char* kCommText = "text/commText.plist";
    static constexpr const char* kStillStories = "text/StillStories.plist";
    static constexpr const char* kSubMessage = "text/SubMessage.plist";
    static constexpr const char* kOpening = "text/Opening.plist";

    // The kind a "not_character" entry stands for, and the kind drawn when a level has no table
    // or the draw falls beyond its probabilities.
    static constexpr const char* kDefaultEnemyKind = "nomal_a";

    // Whole files through the engine's file utilities.
    static engine::ValueMap loadMap(const std::string& file);
    static engine::ValueVector loadList(const std::string& file);

    // The current-form record: the first "MainCharacters" entry with this level and form key
    // that has a "MainGameInfos" map. It holds "name", "level", "key", "no", every
    // "MainGameInfos" value, "evolutionOfTalkBefore" (false when absent) and "infoExists";
    // without such an entry it holds only "infoExists" = false.
    static engine::ValueMap mainCharacterInfo(int level, const std::string& formKey);
    // Picture-book records of every "MainCharacters" entry in file order: "no", "level",
    // "name", "key" and, when "PicBookInfos" is present, its values.
    static engine::ValueVector mainCharacterPicBookInfos();
    // The record of the first entry with this form key that has "PicBookInfos"; empty when none.
    static engine::ValueMap mainCharacterPicBookInfo(const std::string& formKey);
    // The "storyStill" list of the picture book's still tab.
    static engine::ValueVector storyStills();

    // The prey drawn for a roll of 1 to 1000 at a level, from table "lv<level>": entries are
    // walked in order, each adding ten times its probability rounded to a whole number (so 0.7
    // adds exactly 7), and the first whose running sum reaches the roll is taken. "not_character"
    // comes back as "nomal_a". "" when the level has no table or the roll lies beyond the sum.
    static std::string enemyKindForRoll(int level, int roll);
    // The same with a roll from engine::Random; "nomal_a" when nothing is drawn.
    static std::string drawEnemyKind(int level);
    // The kind a table or caller names, with "not_character" mapped to "nomal_a".
    static std::string enemyKindKey(const std::string& kind);
    // "gameInfo/PicBookEnemyCharacter.plist": the prey in picture-book order.
    static engine::ValueVector enemyCharacters();

    // "gameInfo/Quest.plist" in display order.
    static engine::ValueVector quests();
    // "<condition>_<count>" with the count as a whole number ("APP_LAUNCH_5"). path names the
    // quest in a report about a missing key ("[3]").
    static std::string questKey(const engine::ValueMap& quest, const std::string& path = "quest");
    static std::string questCondition(const engine::ValueMap& quest, const std::string& path = "quest");
    static int questCount(const engine::ValueMap& quest, const std::string& path = "quest");

    // "gameInfo/Stories.plist": the story list.
    static engine::ValueVector stories();
    // "charaKey_<form>" of the evolution questions: "question", "choice0", "choice1"; empty
    // when the form has none.
    static engine::ValueMap evolutionQuestion(const std::string& formKey);
    // Item 0 (experience-advent) or 1 (prey-advent) of "gameInfo/itemInfos.plist"; empty when
    // the file has no entry for the number.
    static engine::ValueMap itemInfo(int item);
    // A message of the general dialog; null when the table has no such key.
    static engine::Value generalDialogText(const std::string& key);
    // The pages of ending 1, 2 or 3 ("EndingA" to "EndingC"); empty for 4 and any other number.
    static engine::ValueVector endingPages(int ending);
    // The texts of the opening, in order.
    static engine::ValueVector openingTexts();
    // The hint of a message key in the group "<form>_<branch>" (the first entry with that key);
    // null when the group or the key is absent.
    static engine::Value subMessage(const std::string& formKey, int branch, const std::string& messageKey);
    // Whether "text/commText.plist" holds a conversation script of that key.
    static bool hasConversation(const std::string& key);
    // The still record of a story key in "text/StillStories.plist"; empty when absent.
    static engine::ValueMap stillStory(const std::string& key);

    // Logs "FILE: PATH: what" unless that exact line was logged before in this process.
    static void reportOnce(const std::string& file, const std::string& path, const std::string& what);
    // The value of a required key, or null with a report when it is absent.
    static const engine::Value& required(const engine::ValueMap& map, const std::string& key, const std::string& file,
                                         const std::string& path);
    // The value of a required key as the type the code needs. A value of another type (a string
    // where a number is expected, a number where a key is) is reported once as "FILE: PATH:
    // expected a number, got string \"x\"" and read by Value's conversion (so mostly 0 or "").
    // Integers and reals both count as numbers.
    static int requiredInt(const engine::ValueMap& map, const std::string& key, const std::string& file,
                           const std::string& path);
    static double requiredNumber(const engine::ValueMap& map, const std::string& key, const std::string& file,
                                 const std::string& path);
    static std::string requiredString(const engine::ValueMap& map, const std::string& key, const std::string& file,
                                      const std::string& path);
    static const engine::ValueMap& requiredMap(const engine::ValueMap& map, const std::string& key,
                                               const std::string& file, const std::string& path);
    static const engine::ValueVector& requiredList(const engine::ValueMap& map, const std::string& key,
                                                   const std::string& file, const std::string& path);
    // Tests: forget which problems were logged.
    static void resetReportedProblems();
};

}  // namespace common
