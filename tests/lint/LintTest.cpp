// The content linter on broken copies of the fixture content (tests/fixtures/content): each kind
// of fault gets its own clear line, and nothing else is reported.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Png.h"
#include "engine/base/Value.h"
#include "engine/io/PropertyList.h"
#include "tools/lint/ContentLinter.h"

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// An unset variable gives an empty text, since a std::string must not be built from a null
// pointer.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty text and no error, so
// callers have to notice that themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the folders on the way and replaces an existing file. The stream is a temporary that
// closes at the end of the statement, so the text is on disk before the linter is started.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A copy of the fixture content and an (initially empty) asset tree, both removed at the end.
class Content {
public:
    // mkdtemp replaces the X characters in the buffer itself and creates the folder, so every
    // object gets its own and tests can run side by side. Resources does not exist in it yet and
    // is created by the copy. Without ORVANE_SOURCE_DIR the source path is relative to the working
    // directory.
    Content() {
        std::string tmpl = (fs::temp_directory_path() / "orvane-lint-XXXXXX").string();
        _root = ::mkdtemp(tmpl.data());
        fs::copy(fs::path(env("ORVANE_SOURCE_DIR")) / "tests/fixtures/content", dir(), fs::copy_options::recursive);
        // The folder exists but is empty, which keeps the checks on built files switched off until
        // a test adds some.
        fs::create_directories(assets());
    }
    // The error_code form does not throw, so a file that cannot be removed does not end the
    // program from inside a destructor.
    ~Content() {
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // A copy would share the folder, and the first destructor would delete it under the other
    // object.
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    fs::path dir() const { return _root / "Resources"; }
    fs::path assets() const { return _root / "built"; }

    // Reads a data file, lets fn change it, writes it back.
    void edit(const std::string& file, const std::function<void(Value&)>& fn) const {
        Value root = engine::PropertyList::parse(readFile(dir() / file), file);
        // A file that is missing or does not parse stops the edit here and stays as it was. The
        // ASSERT leaves only this function; the test itself carries on with unedited content.
        ASSERT_FALSE(root.isNull()) << file;
        fn(root);
        std::string text = engine::PropertyList::write(root);
        ASSERT_FALSE(text.empty()) << file;
        writeFile(dir() / file, text);
    }
    void remove(const std::string& file) const { fs::remove(dir() / file); }
    void writeText(const std::string& file, const std::string& text) const { writeFile(dir() / file, text); }
    // A built file; a picture is a real one unless the text is given.
    void asset(const std::string& name, const std::string& text = "") const {
        // The length is tested first because size() - 4 would wrap around for shorter names and
        // compare() would throw.
        bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        // Given text wins over everything, then the sample picture for .png names, then a single
        // "x". An empty text means "not given", so this helper cannot make an empty file.
        writeFile(assets() / name, text.empty() && picture ? lint_test::kPng : text.empty() ? "x" : text);
    }

    // Each call builds a new linter and report, so a test can lint, add files and lint again
    // without carrying old lines along. An empty manifest path means that no manifest is used.
    lint::Report lint(const std::string& manifest = "") const {
        lint::Report report;
        lint::ContentLinter(dir().string(), {assets().string()}, manifest).run(report);
        return report;
    }

private:
    fs::path _root;
};

// Path helpers for edits: v / "MainCharacters" / 1 / "name".
Value& operator/(Value& v, const char* key) { return v.asValueMap()[key]; }
// The two overloads treat a wrong path differently: an index out of range throws, and a negative
// one does too because the cast makes it huge, while an unknown key is simply inserted. A literal
// 0 picks this overload, since int is an exact match and a null pointer needs a conversion.
Value& operator/(Value& v, int index) { return v.asValueVector().at(static_cast<std::size_t>(index)); }

// For the edits that need the map itself, mostly to erase a key: the path operators above only
// yield a Value.
ValueMap& asMap(Value& v) { return v.asValueMap(); }

// An ASCII bitmap font as the asset compiler writes it, on one page "orvaneFont.png".
std::string asciiFont(int advance = 1) {
    std::string fnt = "info face=\"Test\" size=40 unicode=1\ncommon lineHeight=48 base=38 scaleW=4 scaleH=4 pages=1\n"
                      "page id=0 file=\"orvaneFont.png\"\n";
    for (int c = 32; c < 127; ++c)
        fnt += "char id=" + std::to_string(c) +
               " x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=" + std::to_string(advance) +
               " page=0 chnl=15\n";
    return fnt;
}

// The frames that the fixture's stories ask for. A sheet with all five passes the frame checks, so
// only the fault planted in it is reported.
const std::vector<std::string> kStoryFrames = {"story_img_01.png", "story_img_12.png", "story_img_13.png",
                                               "story_img_14.png", "story_img_15.png"};

// Every frame is the same 1 x 1 rectangle at the origin, which fits inside the 4 x 4 sample
// picture. The metadata names no picture; the linter then expects a .png with the sheet's own name
// beside it.
std::string sheet(const std::vector<std::string>& frames) {
    ValueMap frameMap;
    for (const std::string& f : frames) frameMap[f] = Value(ValueMap{{"frame", Value("{{0,0},{1,1}}")}});
    return engine::PropertyList::write(
        Value(ValueMap{{"frames", Value(frameMap)}, {"metadata", Value(ValueMap{{"format", Value(2)}})}}));
}

// The baseline for the tests below: they compare the complete list of lines, so a fault in the
// fixture itself would turn up in all of them.
TEST(Lint, FixtureIsClean) {
    Content c;
    lint::Report report = c.lint();
    EXPECT_EQ(report.lines(), std::vector<std::string>{});
    EXPECT_EQ(report.summary(), "0 errors, 0 warnings");
}

// One planted fault and the exact lines it must produce, in report order. The name becomes part of
// the test's name, so it has to be unique and made of letters, digits and underscores.
struct Broken {
    const char* name;
    std::function<void(const Content&)> breakIt;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Broken. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class LintBroken : public ::testing::TestWithParam<Broken> {};

// The whole list is compared, so a fault that sets off a second, unwanted message fails as well as
// one that is missed.
TEST_P(LintBroken, ReportsExactlyTheFault) {
    Content c;
    GetParam().breakIt(c);
    EXPECT_EQ(c.lint().lines(), GetParam().expected);
}

// Edited by many cases, so the paths are kept here; the expected lines spell them out in full.
const char* kChars = "gameInfo/AllCharacters.plist";
const char* kProb = "gameInfo/EnemyAdventProbability.plist";

// A line reads file, path inside the file, message; paths count array entries from 0, and warnings
// carry the word "warning:" after the path. Two cases expect no line at all: a whole number is a
// valid probability, and conversations that do not exist yet are accepted, while other files such
// as text/Opening.plist must be there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LintBroken,
    ::testing::Values(
        Broken{
            "MissingRequiredKey",
            [](const Content& c) { c.edit(kChars, [](Value& r) { asMap(r / "MainCharacters" / 1).erase("name"); }); },
            {"gameInfo/AllCharacters.plist: MainCharacters[1].name: missing"}},
        Broken{"WrongType",
               [](const Content& c) {
                   // The key is present but holds the wrong type, which gets a message of its own
                   // with the value found. The root of this file is an array, so the path starts
                   // with the index.
                   c.edit("gameInfo/Quest.plist",
                          [](Value& r) { r / 0 / "clear_condition" / "count" = Value("five"); });
               },
               {"gameInfo/Quest.plist: [0].clear_condition.count: expected integer, got string \"five\""}},
        Broken{"DanglingFormKey",
               [](const Content& c) {
                   // The candidate names a form by its key, and "3x" belongs to none, so the
                   // evolution would lead nowhere.
                   c.edit(kChars, [](Value& r) {
                       r / "MainCharacters" / 1 / "MainGameInfos" / "evolutionCandidate" / 0 / "characterKey" =
                           Value("3x");
                   });
               },
               {"gameInfo/AllCharacters.plist: MainCharacters[1].MainGameInfos.evolutionCandidate[0].characterKey: no "
                "form \"3x\""}},
        Broken{"LevelWithoutPreyTable",
               [](const Content& c) { c.edit(kProb, [](Value& r) { asMap(r).erase("lv3"); }); },
               {"gameInfo/EnemyAdventProbability.plist: lv3: missing (form \"3a\" at level 3 is played there)"}},
        Broken{"ProbabilitiesAddTo99_9",
               [](const Content& c) { c.edit(kProb, [](Value& r) { r / "lv1" / 2 / "probability" = Value(0.6); }); },
               {"gameInfo/EnemyAdventProbability.plist: lv1: probabilities add to 99.9, not 100"}},
        Broken{"PromotionOfTheGameItselfWithABadRankAndAddress",
               [](const Content& c) {
                   // Three faults in one entry give three lines. They come in the order of the
                   // linter's checks, not in that of the edits: the short address first, then the
                   // game's own name, then the rank.
                   c.edit("TeamAdsEn/TeamAdsEnDefText.plist", [](Value& r) {
                       r / 0 / "AndroidURL" = Value("com.orvane.simorvane.en");
                       r / 0 / "viewRank" = Value(6);
                       r / 0 / "ShortURLAndroid" = Value("javascript:void(0)");
                   });
               },
               {"TeamAdsEn/TeamAdsEnDefText.plist: [0].ShortURLAndroid: not an https or http address (never opened)",
                "TeamAdsEn/TeamAdsEnDefText.plist: [0].AndroidURL: names the game itself (\"com.orvane.simorvane.en\")",
                "TeamAdsEn/TeamAdsEnDefText.plist: [0].viewRank: outside 1 to 5 (never drawn)"}},
        Broken{"PromotionWithoutItsPicture",
               [](const Content& c) {
                   c.edit("TeamAdsEn/TeamAdsEnDefText.plist", [](Value& r) { asMap(r / 0).erase("BigImageName"); });
               },
               {"TeamAdsEn/TeamAdsEnDefText.plist: [0].BigImageName: missing"}},
        Broken{"IntegerProbabilitiesCount",
               [](const Content& c) { c.edit(kProb, [](Value& r) { r / "lv1" / 0 / "probability" = Value(50); }); },
               {}},
        Broken{"TwoDecimals",
               [](const Content& c) {
                   // The new values add up to 50, so lv1 as a whole still adds up to 100. That
                   // keeps the check on the sum quiet and leaves only the one on decimals, which
                   // reports each entry separately.
                   c.edit(kProb, [](Value& r) {
                       r / "lv1" / 1 / "probability" = Value(49.25);
                       r / "lv1" / 2 / "probability" = Value(0.75);
                   });
               },
               {"gameInfo/EnemyAdventProbability.plist: lv1[1].probability: more than one decimal (49.25)",
                "gameInfo/EnemyAdventProbability.plist: lv1[2].probability: more than one decimal (0.75)"}},
        Broken{"DanglingPreyKey",
               [](const Content& c) {
                   c.edit(kProb, [](Value& r) { r / "lv2" / 1 / "enemyCharacterKey" = Value("nomal_z"); });
               },
               {"gameInfo/EnemyAdventProbability.plist: lv2[1].enemyCharacterKey: no prey \"nomal_z\""}},
        Broken{"KindTheCodeSummonsIsGone",
               [](const Content& c) {
                   // One renamed key breaks two things: the game asks for sp_rare_b by name, which
                   // is reported on the root, and an entry of lv4 refers to it too. The new key
                   // itself is no fault.
                   c.edit("gameInfo/PicBookEnemyCharacter.plist", [](Value& r) { r / 8 / "key" = Value("sp_rare_x"); });
               },
               {"gameInfo/PicBookEnemyCharacter.plist: (root): no prey \"sp_rare_b\" (the game summons it by name)",
                "gameInfo/EnemyAdventProbability.plist: lv4[3].enemyCharacterKey: no prey \"sp_rare_b\""}},
        Broken{"SpRareOutsideTheExtras",
               [](const Content& c) {
                   // The number decides where the prey appears in the picture book, and this kind
                   // may only take the places 4 to 6.
                   c.edit("gameInfo/PicBookEnemyCharacter.plist", [](Value& r) { r / 7 / "no" = Value(11); });
               },
               {"gameInfo/PicBookEnemyCharacter.plist: [7].no: an sp_rare prey must have number 4, 5 or 6 (the picture "
                "book's extras)"}},
        Broken{"LongStillButton",
               [](const Content& c) {
                   c.edit(kChars, [](Value& r) {
                       // 46 letters and ".png" make exactly 50 characters, the shortest name that
                       // sets off the warning.
                       r / "storyStill" / 1 / "stillBtnPath" = Value(std::string(46, 'b') + ".png");
                   });
               },
               {"gameInfo/AllCharacters.plist: storyStill[1].stillBtnPath: warning: 50 characters or more"}},
        Broken{"UnknownRarity",
               [](const Content& c) {
                   // Only a warning: the value has the right type, but it matches none of the
                   // three known words.
                   c.edit("gameInfo/PicBookEnemyCharacter.plist", [](Value& r) { r / 4 / "rarity" = Value("rear"); });
               },
               {"gameInfo/PicBookEnemyCharacter.plist: [4].rarity: warning: rarity \"rear\" is not nomal, rare or "
                "sp_rare: it never counts as met"}},
        Broken{"MisspeltKey",
               [](const Content& c) {
                   c.edit("gameInfo/PicBookEnemyCharacter.plist", [](Value& r) {
                       // The value moves to the misspelt key. No line reports the absence of
                       // "description", so this warning is the only sign of the slip.
                       asMap(r / 0)["desription"] = asMap(r / 0)["description"];
                       asMap(r / 0).erase("description");
                   });
               },
               {"gameInfo/PicBookEnemyCharacter.plist: [0].desription: warning: unknown key (never read)"}},
        Broken{
            "TwoQuestsShareAKey",
            [](const Content& c) {
                c.edit("gameInfo/Quest.plist", [](Value& r) {
                    // The copy gets another reward, which shows that quests are matched by their
                    // quest key and not by being equal. It is a separate value, so it stays valid
                    // while push_back may move the array's entries. The fixture has seven quests,
                    // so the copy lands at [7].
                    Value copy = r / 0;
                    copy / "present_item" / "item" = Value("ExpItem");
                    r.asValueVector().push_back(copy);
                });
            },
            {"gameInfo/Quest.plist: [7]: shares the quest key APP_LAUNCH_5 with [0]: its reward can never be taken"}},
        Broken{
            "ThresholdZero",
            [](const Content& c) {
                c.edit(kChars, [](Value& r) {
                    // Zero has the right type, so this is a check on the range: the smallest value
                    // accepted is above 0.
                    r / "MainCharacters" / 0 / "MainGameInfos" / "evolutionNecessaryPoint" = Value(0);
                });
            },
            {"gameInfo/AllCharacters.plist: MainCharacters[0].MainGameInfos.evolutionNecessaryPoint: must be above 0"}},
        Broken{"ChoiceTalkWithoutPicture",
               [](const Content& c) {
                   c.edit(kChars, [](Value& r) {
                       // The picture is required for this form because it has a talk with a
                       // choice; the path in the message points to the place where the key has to
                       // be added.
                       asMap(r / "MainCharacters" / 2 / "MainGameInfos").erase("evolutionImagePath");
                   });
               },
               {"gameInfo/AllCharacters.plist: MainCharacters[2].MainGameInfos.evolutionImagePath: missing"}},
        Broken{
            "EvolvesIntoNothing",
            [](const Content& c) { c.edit(kChars, [](Value& r) { r / "MainCharacters" / 4 / "level" = Value(5); }); },
            {"gameInfo/AllCharacters.plist: MainCharacters[2].MainGameInfos.evolutionCandidate[0].characterKey: form "
             "\"7a\" has no "
             "entry with MainGameInfos at level 4: the game would stop there",
             "gameInfo/EnemyAdventProbability.plist: lv5: missing (form \"7a\" at level 5 is played there)"}},
        Broken{"UnknownEndingKey",
               [](const Content& c) {
                   c.edit(kChars, [](Value& r) {
                       // The change has two effects: the new key is unknown, and the form was the
                       // only one leading to gameclear_7c, which can no longer be reached. The
                       // first is reported on the entry, the second on the whole list.
                       r / "MainCharacters" / 6 / "MainGameInfos" / "endingKey" = Value("gameclear_7z");
                   });
               },
               {"gameInfo/AllCharacters.plist: MainCharacters[6].MainGameInfos.endingKey: warning: \"gameclear_7z\" is "
                "not "
                "gameclear_7a to gameclear_7d: ending 1 plays",
                "gameInfo/AllCharacters.plist: MainCharacters: warning: no form leads to the ending \"gameclear_7c\""}},
        Broken{"TalkBeforeOffMakesTheQuestionTalkPlayTwice",
               [](const Content& c) {
                   c.edit(kChars, [](Value& r) {
                       // Reached with branch 1 (the level-2 answer), asking a question whose answer 1 plays evolution_3a_1.
                       r / "MainCharacters" / 2 / "MainGameInfos" / "evolutionOfTalkBefore" = Value(false);
                   });
               },
               {"gameInfo/AllCharacters.plist: MainCharacters[2].MainGameInfos.evolutionOfTalkBefore: warning: "
                "\"evolution_3a_1\" plays "
                "twice: after the evolution into form \"3a\" and after answer 1 of its question"}},
        Broken{"EndingStoryOnTheWrongNumber",
               [](const Content& c) { c.edit("gameInfo/Stories.plist", [](Value& r) { r / 1 / "no" = Value(2); }); },
               {"gameInfo/Stories.plist: [1].no: the story \"gameclear_7a\" must have number 12 (reading it to the end "
                "starts its ending)"}},
        Broken{"StoryThatNeverUnlocks",
               [](const Content& c) {
                   c.edit("gameInfo/Stories.plist", [](Value& r) {
                       // Copied from a valid story so that only the key is wrong. It becomes the
                       // sixth entry, [5], and is reported twice: no conversation unlocks it, and
                       // the character file has no still for it.
                       Value story = r / 0;
                       story / "key" = Value("afterStory");
                       story / "no" = Value(2);
                       r.asValueVector().push_back(story);
                   });
               },
               {"gameInfo/Stories.plist: [5].key: warning: no conversation the game plays has the key \"afterStory\": "
                "the story never unlocks",
                "gameInfo/AllCharacters.plist: storyStill: warning: no still for the story \"afterStory\" of "
                "gameInfo/Stories.plist"}},
        Broken{"MissingFile",
               [](const Content& c) { c.remove("text/Opening.plist"); },
               {"text/Opening.plist: (file): missing"}},
        Broken{"WrongRoot",
               [](const Content& c) {
                   // The file parses, but its root is a dict. The linter reports that once and
                   // does not go on to complain about each story it could not find.
                   c.writeText("gameInfo/Stories.plist", engine::PropertyList::write(Value(ValueMap{{"a", Value(1)}})));
               },
               {"gameInfo/Stories.plist: (root): expected array, got dict"}},
        Broken{"SubStoryScriptMissing",
               [](const Content& c) {
                   // No data file refers to this script by name. The message shows where the name
                   // comes from: form "3a" and the 33 % mark at which it is played.
                   c.edit("text/commText.plist", [](Value& r) { asMap(r).erase("sub_evolution_3a_33"); });
               },
               {"text/commText.plist: sub_evolution_3a_33: missing (played at 33 % of form \"3a\" at level 3)"}},
        Broken{
            "StoryScriptMissing",
            [](const Content& c) { c.edit("text/commText.plist", [](Value& r) { asMap(r).erase("gameclear_7d"); }); },
            {"gameInfo/Stories.plist: [4].text_key: no conversation \"gameclear_7d\" in text/commText.plist"}},
        Broken{"ScriptLineGap",
               [](const Content& c) {
                   c.edit("text/commText.plist", [](Value& r) {
                       Value& lines = r / "tutorial_text_1" / "serifDic";
                       // The script had one line, "1". With "3" added there are two lines, so the
                       // keys must be 1 and 2: "3" lies beyond the end and "2" is missing, which
                       // gives two messages for one gap.
                       asMap(lines)["3"] = lines / "1";
                   });
               },
               {"text/commText.plist: tutorial_text_1.serifDic.3: line keys must run from 1 to 2 without gaps; this "
                "line is never played",
                "text/commText.plist: tutorial_text_1.serifDic.2: missing (lines run from 1 to the number of lines)"}},
        Broken{"ExpressionMissing",
               [](const Content& c) {
                   c.edit("text/commText.plist", [](Value& r) {
                       // Expressions belong to a character type: "smile" is looked up among those
                       // listed for type 1. The type itself is known, so the message points to
                       // illustType.
                       r / "tutorial_text_1" / "serifDic" / "1" / "character" / "illustType" = Value("smile");
                   });
               },
               {"text/commText.plist: tutorial_text_1.serifDic.1.character.illustType: no expression \"smile\" for "
                "character type 1 in "
                "charaIllustType"}},
        Broken{"UnknownCodes",
               [](const Content& c) {
                   c.edit("text/commText.plist", [](Value& r) {
                       Value& line = r / "tutorial_text_1" / "serifDic" / "1";
                       line / "character" / "actionStartType" = Value(15);
                       line / "character" / "actionEndType" = Value(-3);
                       // Only the start sounds are wrong. The end sounds below use 0 for no effect
                       // and 99 to stop the music, both valid, and give no line. So the four
                       // expected lines are music 6, effect 7 and the two action codes, 15 being
                       // just above the last valid one.
                       line / "soundStart" = Value(ValueMap{
                           {"bgm", Value(ValueMap{{"flag", Value(true)}, {"type", Value(6)}})}, {"se", Value(7)}});
                       line / "soundEnd" = Value(ValueMap{
                           {"se", Value(0)}, {"bgm", Value(ValueMap{{"flag", Value(false)}, {"type", Value(99)}})}});
                   });
               },
               {"text/commText.plist: tutorial_text_1.serifDic.1.soundStart.bgm.type: no music type 6 (1 to 5; 99 "
                "stops the music)",
                "text/commText.plist: tutorial_text_1.serifDic.1.soundStart.se: no effect 7 (1 to 5; 99 stops every "
                "effect; 0 none)",
                "text/commText.plist: tutorial_text_1.serifDic.1.character.actionStartType: no action 15 (0 to 14)",
                "text/commText.plist: tutorial_text_1.serifDic.1.character.actionEndType: no action -3 (0 to 14)"}},
        Broken{"CharacterEntryKeyMissing",
               [](const Content& c) {
                   c.edit("text/commText.plist", [](Value& r) {
                       // The entry is otherwise complete, so the line shows that visibleFlag has
                       // to be written out and has no silent default.
                       asMap(r / "tutorial_text_1" / "serifDic" / "1" / "character").erase("visibleFlag");
                   });
               },
               {"text/commText.plist: tutorial_text_1.serifDic.1.character.visibleFlag: missing"}},
        Broken{"CharacterTypeNotInTheTable",
               [](const Content& c) {
                   c.edit("text/commText.plist", [](Value& r) {
                       // Here the expression "Def" stays as it was and the type is the one not in
                       // the table, so the message points to characterType instead of illustType.
                       r / "tutorial_text_1" / "serifDic" / "1" / "character" / "characterType" = Value(3);
                   });
               },
               {"text/commText.plist: tutorial_text_1.serifDic.1.character.characterType: no expression \"Def\" for "
                "character type 3 "
                "in charaIllustType"}},
        Broken{"StillRecordMissing",
               [](const Content& c) {
                   // The fault is in one file and the reference in another: the line names the
                   // file that lacks the record and says who opens it.
                   c.edit("text/StillStories.plist", [](Value& r) { asMap(r).erase("gameclear_7b"); });
               },
               {"text/StillStories.plist: gameclear_7b: missing (a still of gameInfo/AllCharacters.plist storyStill "
                "opens it)"}},
        Broken{"TutorialHintMissing",
               [](const Content& c) {
                   c.edit("text/SubMessage.plist",
                          [](Value& r) { r / "1_0" / 4 / "messageKey" = Value("tutorial_55"); });
               },
               {"text/SubMessage.plist: 1_0: no hint \"tutorial_5\" (step 5 of the tutorial)"}},
        Broken{"ReservedDialogKey",
               [](const Content& c) {
                   // An additional key is the fault here, not a missing one: this name is kept for
                   // texts that the program supplies while running.
                   c.edit("gameInfo/GeneralDialogText.plist",
                          [](Value& r) { asMap(r)["textDesignation_yanen"] = Value("x"); });
               },
               {"gameInfo/GeneralDialogText.plist: textDesignation_yanen: reserved: the dialog would show this instead "
                "of the texts "
                "given at run time"}},
        Broken{"EndingPageMissing",
               [](const Content& c) {
                   // The number of pages is fixed for each ending. EndingC needs 3, and taking the
                   // last one off leaves 2.
                   c.edit("gameInfo/EndingList.plist", [](Value& r) { (r / "EndingC").asValueVector().pop_back(); });
               },
               {"gameInfo/EndingList.plist: EndingC: the ending shows 3 pages; this list has 2"}},
        Broken{"ConversationsNotWrittenYet", [](const Content& c) { c.remove("text/commText.plist"); }, {}}),
    [](const ::testing::TestParamInfo<Broken>& p) { return std::string(p.param.name); });

TEST(Lint, MalformedFileNamesTheFileAndLine) {
    Content c;
    std::string text = readFile(c.dir() / "gameInfo/Quest.plist");
    // Half a file cannot be valid XML, whatever the fixture holds. The linter must give one line
    // for it and no follow-up messages about the quests it could not read.
    c.writeText("gameInfo/Quest.plist", text.substr(0, text.size() / 2));
    std::vector<std::string> lines = c.lint().lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message depends on where the cut
    // fell, so it is left open.
    EXPECT_EQ(lines[0].rfind("gameInfo/Quest.plist: (file): cannot be read: ", 0), 0u) << lines[0];
}

// Checks that need the built tree switch on when its files appear.
TEST(Lint, PicturesAreCheckedOnceTheirFolderExists) {
    Content c;
    // Seven of the eight forms get a picture. The first file creates the folder and so switches
    // the check on, and only the form left out, 7c, is reported.
    for (const char* k : {"1", "2", "3a", "3b", "7a", "7b", "7d"})
        c.asset(std::string("ccbResources/EvolutionDialog/form_") + k + ".png");
    EXPECT_EQ(c.lint().lines(),
              std::vector<std::string>{"gameInfo/AllCharacters.plist: MainCharacters[6].PicBookInfos.stillPath: "
                                       "no picture \"ccbResources/EvolutionDialog/form_7c.png\""});
}

// The sound a music or effect code plays must be in the built tree once its folder is.
TEST(Lint, SoundsOfTheCodesAreCheckedOnceTheirFolderExists) {
    Content c;
    c.edit("text/commText.plist", [](Value& r) {
        // Music 2 and effect 3 are valid codes, so the first lint is silent as long as there is no
        // Sounds folder. Adding the music file creates the folder, and then only the file of the
        // effect is missing.
        r / "tutorial_text_1" / "serifDic" / "1" / "soundStart" =
            Value(ValueMap{{"bgm", Value(ValueMap{{"flag", Value(true)}, {"type", Value(2)}})}, {"se", Value(3)}});
    });
    EXPECT_EQ(c.lint().lines(), std::vector<std::string>{});
    c.asset("Sounds/kaiwa.mp3");
    EXPECT_EQ(c.lint().lines(),
              std::vector<std::string>{"text/commText.plist: tutorial_text_1.serifDic.1.soundStart.se: "
                                       "no sound \"Sounds/se_gatan.mp3\""});
}

// A text the box cannot show whole: more than 3 lines, or a line wider than the box at size 24.
TEST(Lint, ConversationTextsMustFitTheTextBox) {
    Content c;
    const std::string wide(46, 'm');  // 46 x 20 x 0.6 = 552, the box holds 540
    c.edit("text/commText.plist", [&](Value& r) {
        r / "tutorial_text_1" / "serifDic" / "1" / "serif" = Value("one\ntwo\nthree\nfour");
        r / "sub_evolution_2_33" / "serifDic" / "1" / "serif" = Value(std::string(45, 'm') + "\n" + wide);
    });
    c.asset("fonts/orvaneFont.fnt", asciiFont(20));
    // The page must exist as well, or the font would be reported as unusable.
    c.asset("fonts/orvaneFont.png");
    EXPECT_EQ(c.lint().lines(),
              (std::vector<std::string>{
                  "text/commText.plist: sub_evolution_2_33.serifDic.1.serif: warning: line 2 is 552 wide; the text box "
                  "holds 540 "
                  "(about 38 letters): break it",
                  "text/commText.plist: tutorial_text_1.serifDic.1.serif: warning: 4 lines: the text box shows 3"}));
}

TEST(Lint, NamesTheManifestMarksLaterAreNotMissingYet) {
    Content c;
    // One picture and one frame are enough to switch on both checks, with the others still
    // missing. The first manifest marks them all as later: the form pattern covers the seven other
    // pictures, and story_img_1*.png covers frames 12 to 15.
    c.asset("ccbResources/EvolutionDialog/form_1.png");
    c.asset("ccbResources/StoryDialog/Story.plist", sheet({"story_img_01.png"}));
    c.asset("ccbResources/StoryDialog/Story.png");
    c.asset("manifest.txt", "# comment\n"
                            "file ccbResources/EvolutionDialog/form_%s.png EvolutionDialog {forms} later\n"
                            "frame story_img_1*.png StoryDialog in=ccbResources/StoryDialog/Story.plist later\n");
    EXPECT_EQ(c.lint((c.assets() / "manifest.txt").string()).lines(), std::vector<std::string>{});
    c.asset("manifest.txt", "frame story_img_*.png StoryDialog\n");  // made: every one must exist
    // This manifest replaces the first. The frames are no longer marked later, so 12, 13, 14 and
    // 15 are missing, and the pictures are not mentioned at all, so seven of the eight forms are
    // missing too.
    EXPECT_EQ(c.lint((c.assets() / "manifest.txt").string()).lines().size(), 4u + 7u);
}

TEST(Lint, FramesAreCheckedOnceTheirSheetExists) {
    Content c;
    // The sheet's existence switches the check on. It lacks only frame 14, which the story at [3]
    // uses.
    c.asset("ccbResources/StoryDialog/Story.plist",
            sheet({"story_img_01.png", "story_img_12.png", "story_img_13.png", "story_img_15.png"}));
    c.asset("ccbResources/StoryDialog/Story.png");
    EXPECT_EQ(c.lint().lines(),
              std::vector<std::string>{"gameInfo/Stories.plist: [3].image_path: no frame \"story_img_14.png\" in "
                                       "ccbResources/StoryDialog/Story.plist"});
}

// What the game's readers would refuse is reported at the file that holds it: a sheet that does
// not parse, a sheet without its picture, a picture that does not decode, a font with a bad line
// (the game then drops the whole font), a font whose page is missing.
TEST(Lint, BrokenAssetsAreReadAsTheGameReadsThem) {
    const std::string story = "ccbResources/StoryDialog/Story";
    struct Case {
        const char* what;
        std::function<void(const Content&)> make;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"truncated sheet",
         [&](const Content& c) {
             std::string text = sheet({"story_img_01.png"});
             // Cutting 30 characters off the end leaves an end tag open, and the number in the
             // message is the line where reading stopped. The sheet also lacks four frames, but an
             // unreadable sheet gives only the one line.
             c.asset(story + ".plist", text.substr(0, text.size() - 30));
             c.asset(story + ".png");
         },
         {story + ".plist: (file): cannot be read: 16: XML error: unexpected end of file in an end tag"}},
        {"sheet without its picture",
         [&](const Content& c) { c.asset(story + ".plist", sheet(kStoryFrames)); },
         {story + ".plist: metadata: no picture \"" + story + ".png\" for the sheet: none of its frames shows"}},
        {"sheet picture that does not decode",
         [&](const Content& c) {
             c.asset(story + ".plist", sheet(kStoryFrames));
             // The first bytes are the PNG signature, so the decoder is chosen and then fails on
             // the rest. The text without a signature in a later case is turned down earlier, as
             // an unsupported format.
             c.asset(story + ".png", "\x89PNG\r\n\x1a\n cut short");
         },
         {story + ".plist: metadata: picture \"" + story + ".png\" does not decode: Error reading the PNG file."}},
        {"frame outside its sheet's picture",
         [&](const Content& c) {
             Value v = engine::PropertyList::parse(sheet(kStoryFrames), "s");
             // The rectangle starts at 2,2 and is 8 wide and high, so it would reach 10,10 in a
             // picture of 4 x 4. Parsing the finished sheet and changing one value keeps the other
             // frames valid.
             v.asValueMap()["frames"].asValueMap()["story_img_01.png"].asValueMap()["frame"] = Value("{{2,2},{8,8}}");
             c.asset(story + ".plist", engine::PropertyList::write(v));
             c.asset(story + ".png");
         },
         {story +
          ".plist: frames: frame \"story_img_01.png\": rectangle {{2,2},{8,8}} lies outside the 4 x 4 texture"}},
        {"picture that does not decode",
         [](const Content& c) {
             c.asset("ccbResources/EvolutionDialog/form_1.png", "not a picture at all");
             // The other seven forms get real pictures, so that form_1 is the only one reported.
             for (const char* k : {"2", "3a", "3b", "7a", "7b", "7c", "7d"})
                 c.asset(std::string("ccbResources/EvolutionDialog/form_") + k + ".png");
         },
         {"gameInfo/AllCharacters.plist: MainCharacters[0].PicBookInfos.stillPath: picture "
          "\"ccbResources/EvolutionDialog/form_1.png\" does not decode: Unsupported image format"}},
        {"font with a malformed line",
         [](const Content& c) {
             c.asset("fonts/orvaneFont.fnt", asciiFont() + "char id=200 x=0 y=zero width=1 height=1\n");
             c.asset("fonts/orvaneFont.png");
         },
         {"fonts/orvaneFont.fnt: (file): cannot be read: 99: char: y=zero is not a whole number from 0 to 1048576 "
          "(every label would be empty)"}},
        {"font without its page",
         [](const Content& c) { c.asset("fonts/orvaneFont.fnt", asciiFont()); },
         {"fonts/orvaneFont.fnt: page 0: no picture \"fonts/orvaneFont.png\" (every label would be empty)"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Fresh content for each case, since the files of one would switch on checks in the next.
        Content c;
        k.make(c);
        EXPECT_EQ(c.lint().lines(), k.lines);
    }
}

TEST(Lint, TextsAreCheckedAgainstTheFontOnceItExists) {
    Content c;
    // The font knows the codes 32 to 126, so the two characters above that range are missing from
    // it. The line break is not in the font either but is not reported, as it is never drawn.
    c.edit("gameInfo/Quest.plist", [](Value& r) { r / 2 / "text" = Value("Caf\xC3\xA9 \xE3\x81\x82\nnew line"); });
    EXPECT_EQ(c.lint().lines(), std::vector<std::string>{});
    c.asset("fonts/orvaneFont.fnt", asciiFont());
    c.asset("fonts/orvaneFont.png");
    EXPECT_EQ(c.lint().lines(),
              std::vector<std::string>{"gameInfo/Quest.plist: [2].text: characters \"\xC3\xA9\" (U+00E9), "
                                       "\"\xE3\x81\x82\" (U+3042) are not in the font fonts/orvaneFont.fnt"});
}

TEST(Lint, ReportsEveryProblemNotJustTheFirst) {
    // Three faults in three files: one is missing, one has a wrong sum and one lacks a key. Each
    // must be counted, so neither a missing file nor an earlier error may end the run.
    Content c;
    c.remove("text/Opening.plist");
    c.edit(kProb, [](Value& r) { r / "lv1" / 2 / "probability" = Value(0.6); });
    c.edit("gameInfo/Quest.plist", [](Value& r) { asMap(r / 1).erase("present_item"); });
    lint::Report report = c.lint();
    EXPECT_EQ(report.errorCount(), 3);
    EXPECT_EQ(report.summary(), "3 errors, 0 warnings");
}

// The executable: its output and exit status, as ./test and authors use it.
struct LintRun {
    // The exit status, or -1 if the program could not be started or did not end by itself, so it
    // cannot be mistaken for one of the linter's own results of 0, 1 and 2.
    int status;
    std::string out;
};

// Runs the built program through the shell, so the arguments must already be in a form the shell
// splits correctly. Standard error is joined to standard output, so out holds the messages of
// both. ORVANE_BUILD_DIR has to point to the build.
LintRun runLint(const std::string& args) {
    std::string cmd = env("ORVANE_BUILD_DIR") + "/bin/orvane-lint " + args + " 2>&1";
    LintRun r{-1, ""};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the program and returns a wait status, not the exit code. The code can be
    // taken out only if the program exited normally.
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(LintExecutable, CleanContentExitsZero) {
    Content c;
    LintRun r = runLint("--resources " + c.dir().string() + " --assets " + c.assets().string());
    EXPECT_EQ(r.status, 0);
    // Without a fault the summary is the entire output.
    EXPECT_EQ(r.out, "0 errors, 0 warnings\n");
}

TEST(LintExecutable, BrokenContentExitsOneWithALinePerProblem) {
    Content c;
    c.edit(kProb, [](Value& r) { asMap(r).erase("lv3"); });
    c.edit("gameInfo/Quest.plist", [](Value& r) { r / 0 / "clear_condition" / "count" = Value("five"); });
    LintRun r = runLint("--resources " + c.dir().string() + " --assets " + c.assets().string());
    // Status 1 stands for errors in the content. The exact output also fixes the order of the two
    // lines and the plural in the summary.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "gameInfo/EnemyAdventProbability.plist: lv3: missing (form \"3a\" at level 3 is played there)\n"
                     "gameInfo/Quest.plist: [0].clear_condition.count: expected integer, got string \"five\"\n"
                     "2 errors, 0 warnings\n");
}

TEST(LintExecutable, WarningsAloneExitZero) {
    Content c;
    c.edit("gameInfo/PicBookEnemyCharacter.plist", [](Value& r) { r / 4 / "rarity" = Value("rear"); });
    LintRun r = runLint("--resources " + c.dir().string() + " --assets " + c.assets().string());
    // A warning is printed and counted, but does not fail a build that looks at the status. The
    // summary uses the singular for one.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("0 errors, 1 warning\n"), std::string::npos) << r.out;
}

// A status of its own, so that a script can tell a wrong call from content with errors.
TEST(LintExecutable, BadCommandLineExitsTwo) { EXPECT_EQ(runLint("--bogus").status, 2); }

}  // namespace
