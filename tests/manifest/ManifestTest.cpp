/*
 * Tests the manifest check from its parts up to the whole. Parsing, expansion, covering and name
 * scanning work on strings in memory; the index and the full check run on a small tree in the temp
 * directory. The fixture writes the built side, and a test that needs sources adds them itself
 * before the check. The last test runs on the project's own source and built trees, so the assets
 * must be built first.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/base/BuildSettings.h"
#include "manifest/AssetCheck.h"
#include "manifest/AssetIndex.h"
#include "manifest/Manifest.h"
#include "manifest/NameScanner.h"

namespace fs = std::filesystem;
using namespace manifest;

namespace {

// The two frames describe their rectangles under different keys, which does not matter to the
// index: it reads only names and aliases. nomal_a01.png exists only as an alias of nomal_a00.png.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>emerge_nb0.png</key><dict><key>frame</key><string>{{2,2},{10,10}}</string></dict>
<key>nomal_a00.png</key><dict><key>textureRect</key><string>{{2,2},{10,10}}</string>
<key>aliases</key><array><string>nomal_a01.png</string></array></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>
)";

// Creates the parent folders first, since an ofstream does not. The temporary stream closes at the
// end of the statement, so the text is on disk before a test reads it.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Gives each test its own root with separate src and built folders, and removes it afterwards. The
// src side starts out absent.
class FixtureTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("orvane-manifest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(root);
        write(built() / "splash.jpg", "x");
        write(built() / "ccbResources/MainGame/Menus.plist", kSheet);
        write(built() / "TeamAdsEn/big.png", "x");
        // This one row gives the domains nomal_a for prey, {nomal, 1} for picbook and 1 for
        // picbook.no. The other data files are absent, so forms and levels fall back to "1".
        write(built() / "gameInfo/PicBookEnemyCharacter.plist",
              "<plist version=\"1.0\"><array><dict><key>key</key><string>nomal_a</string>"
              "<key>rarity</key><string>nomal</string><key>no</key><integer>1</integer></dict></array></plist>");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path src() const { return root / "src"; }
    fs::path built() const { return root / "built"; }
    fs::path root;
};

}  // namespace

TEST(ManifestParse, ReadsEntriesAndRejectsBadLines) {
    Manifest m;
    std::string err;
    ASSERT_TRUE(m.parse("# comment\nfile splash.jpg SplashScene\n"
                        "frame emerge_nb%d.png MenuLayer {0..9} in=ccbResources/MainGame/Menus.plist\n"
                        "frame %s%02d.png MainCharacter {forms} {1..4} optional later  # note\n",
                        err))
        << err;
    // Must be an ASSERT, since the checks below index the entries.
    ASSERT_EQ(m.entries().size(), 3u);
    EXPECT_FALSE(m.entries()[0].frame);
    EXPECT_EQ(m.entries()[1].sheet, "ccbResources/MainGame/Menus.plist");
    EXPECT_EQ(m.entries()[1].line, 3);
    EXPECT_TRUE(m.entries()[2].optional && m.entries()[2].later);

    // Each text breaks one rule, and the error is only the part that the message must contain. The
    // leading newline in the third case shows that blank lines are counted.
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"picture a.png X\n", "1: expected"},
        {"file a.png\n", "1: expected"},
        {"\nfile a.png X sometimes\n", "2: unknown word \"sometimes\""},
        {"file a.png X in=b.plist\n", "1: in= is for frames"},
    };
    for (const Bad& b : bad) {
        std::string e;
        EXPECT_FALSE(m.parse(b.text, e)) << b.text;
        EXPECT_NE(e.find(b.error), std::string::npos) << e;
    }
}

TEST(ManifestExpand, FillsPlaceholdersFromRangesListsAndDomains) {
    // A picbook tuple holds two values, so the single group {picbook} fills both %s and %02d. That
    // gives two names, not four.
    Domains d{{"prey", {{"nomal_a"}, {"rare_a"}}}, {"picbook", {{"nomal", "1"}, {"sp_rare", "5"}}}};
    struct Case {
        const char* line;
        std::vector<std::string> names;
        std::string firstSheet;
    } cases[] = {
        {"frame %s%02d.png E {prey} {2..3} in=ccbResources/MainGame/EnemyCharacter/%s.plist",
         {"nomal_a02.png", "nomal_a03.png", "rare_a02.png", "rare_a03.png"},
         "ccbResources/MainGame/EnemyCharacter/nomal_a.plist"},
        {"frame %s_icon_no%02d.png P {picbook}", {"nomal_icon_no01.png", "sp_rare_icon_no05.png"}, ""},
        {"file ccbItems/Ending%s.ccbi E {A,B}", {"ccbItems/EndingA.ccbi", "ccbItems/EndingB.ccbi"}, ""},
        {"frame emerge_nb%d.png M {9..10}", {"emerge_nb9.png", "emerge_nb10.png"}, ""},
        {"file splash.jpg S", {"splash.jpg"}, ""},
    };
    for (const Case& c : cases) {
        Manifest m;
        std::string err;
        ASSERT_TRUE(m.parse(c.line, err)) << err;
        auto names = Manifest::expand(m.entries()[0], d, err);
        ASSERT_TRUE(err.empty()) << err;
        std::vector<std::string> got;
        for (auto& n : names) got.push_back(n.name);
        // Compares the order too: both numbers of nomal_a come before those of rare_a, because the
        // last group turns fastest.
        EXPECT_EQ(got, c.names) << c.line;
        // The sheet reads the same tuple from its start, so its %s takes nomal_a and the number
        // stays unused.
        if (!c.firstSheet.empty()) { EXPECT_EQ(names[0].sheet, c.firstSheet); }
    }
    Manifest m;
    std::string err;
    ASSERT_TRUE(m.parse("frame %s%02d.png E {prey}\nframe a%s.png E {colours}\n", err));
    // The name has two placeholders, but a prey tuple brings one value, so expand refuses it.
    Manifest::expand(m.entries()[0], d, err);
    EXPECT_NE(err.find("2 placeholders but its values fill 1"), std::string::npos) << err;
}

TEST(ManifestCovering, FamiliesWildcardsAndExpansions) {
    Manifest m;
    std::string err;
    ASSERT_TRUE(m.parse("frame level%02d.png M {levels}\nfile ccbResources/Still/*.png S later\n", err));
    Domains d{{"levels", {{"1"}, {"7"}}}};
    // Matches because the family text is equal to the entry's own, without any values.
    EXPECT_EQ(m.covering("level%02d.png", d).size(), 1u);
    // The domain value "7" becomes 07 under %02d. The value 8 is not in the domain, so level08.png
    // stays uncovered although it fits the pattern.
    EXPECT_EQ(m.covering("level07.png", d).size(), 1u);
    EXPECT_TRUE(m.covering("level08.png", d).empty());
    EXPECT_EQ(m.covering("ccbResources/Still/still_15.png", d).size(), 1u);
    // The folder differs from the pattern before the star is reached, so the wildcard cannot help.
    EXPECT_TRUE(m.covering("ccbResources/Stills/still_15.png", d).empty());
}

TEST(NameScanner, FindsLiteralsOutsideCommentsWithTheirLines) {
    std::string code = "// \"commented.png\"\n"
                       "auto a = \"splash.jpg\"; /* \"block.png\"\n more */ auto b = 'x';\n"
                       "log(\"loaded %s.png\\n\");  // escaped: not a file name\n"
                       "auto c = \"ccbResources/MainGame/EnemyCharacter/%s.plist\"; auto d = \"not a name.png\";\n"
                       "auto e = \"Sounds/magic-stick.mp3\";";
    auto found = NameScanner::codeLiterals(code);
    // Three literals remain. The two in comments, the one with an escape sequence and the one with
    // spaces are not names.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name, "splash.jpg");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].name, "ccbResources/MainGame/EnemyCharacter/%s.plist");
    EXPECT_EQ(found[1].line, 5);
    EXPECT_EQ(found[2].name, "Sounds/magic-stick.mp3");

    // The first line ends in a carriage return and a newline, which must count as one line break
    // for the expected line numbers to hold.
    auto tokens = NameScanner::textTokens(
        "<key>stillPath</key>\r\n<string>ccbResources/Still/still_01.png</string>\n  image = \"story_img_01.png\"\n"
        "<string>A line about 3 apples. Nothing.png here? yes: Nothing.png</string>");
    // The prose line gives the last two tokens, both Nothing.png: repeats are kept, and "apples."
    // is not taken for a name.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].name, "ccbResources/Still/still_01.png");
    EXPECT_EQ(tokens[0].line, 2);
    EXPECT_EQ(tokens[1].name, "story_img_01.png");
    EXPECT_EQ(tokens[1].line, 3);
}

TEST_F(FixtureTree, IndexResolvesFilesFramesAliasesAndNamesBesideTheUser) {
    AssetIndex index = AssetIndex::scan(built().string());
    EXPECT_TRUE(index.resolves("splash.jpg", ""));
    EXPECT_TRUE(index.resolves("emerge_nb0.png", ""));
    EXPECT_TRUE(index.resolves("nomal_a01.png", ""));  // an alias
    EXPECT_TRUE(index.sheetHasFrame("ccbResources/MainGame/Menus.plist", "nomal_a00.png"));
    // The frame is in the index, but this sheet is not, so asking by sheet must fail.
    EXPECT_FALSE(index.sheetHasFrame("ccbResources/Common.plist", "nomal_a00.png"));
    // Found only by joining the user's folder to the name; without the folder the same name is
    // unknown.
    EXPECT_TRUE(index.resolves("big.png", "TeamAdsEn"));
    EXPECT_FALSE(index.resolves("big.png", ""));
}

TEST_F(FixtureTree, ReportsTheFirstMissingAssetWithItsUser) {
    // The nomal_a entry passes because its second name is an alias. emerge_nb1.png is absent from
    // its sheet, and the bubble frames are absent but optional. The Still wildcard is not looked
    // up itself; it only covers the name used further below.
    write(src() / "art/manifest.txt", "file splash.jpg SplashScene\n"
                                      "frame %s%02d.png EnemyCharacter {nomal_a} {0..1}\n"
                                      "frame emerge_nb%d.png MenuLayer {0..1} in=ccbResources/MainGame/Menus.plist\n"
                                      "file ccbResources/Still/*.png StillLayer later\n"
                                      "frame bubble%d.png MainCharacter {1..2} optional\n");
    write(src() / "Classes/Loading.cpp", "void f() {\n  load(\"splash.jpg\");\n  load(\"ccbResources/Common.plist\");\n"
                                         "  frame(\"emerge_nb%d.png\");\n  frame(\"level%02d.png\");\n}\n");
    // One name falls under the later wildcard and becomes pending; the other is covered by nothing
    // and must be missing.
    write(src() / "Resources/text/StillStories.plist",
          "<plist><dict>\n<key>stillPath</key><string>ccbResources/Still/still_01.png</string>\n"
          "<key>other</key><string>ccbResources/Other/o.png</string></dict></plist>\n");
    // A bare tag is enough, since resource files are scanned as text and not parsed. big.png
    // resolves through the folder of this file and so appears in neither list.
    write(src() / "Resources/TeamAdsEn/TeamAdsEnDefText.plist", "<string>big.png</string>\n");

    CheckResult r = AssetCheck::run(src().string(), built().string());
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    std::vector<std::string> got;
    for (const MissingAsset& m : r.missing) got.push_back(m.name + " @ " + m.user);
    // The order is part of the check: the manifest pass first, then the code by line, then the
    // resource files.
    std::vector<std::string> want = {
        "emerge_nb1.png @ art/manifest.txt:3 (MenuLayer)",
        "ccbResources/Common.plist @ Classes/Loading.cpp:3",
        "level%02d.png @ Classes/Loading.cpp:5: a name family that art/manifest.txt does not list",
        "ccbResources/Other/o.png @ Resources/text/StillStories.plist:3",
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.pending, std::vector<std::string>{"ccbResources/Still/still_01.png"});
}

// The real tree: what the build made from Resources/ and art/ holds every asset the game names.
TEST(ManifestCheck, EveryAssetNameUsedExists) {
    // No fixture here: the check reads the real trees, so the result depends on the last asset
    // build.
    CheckResult r = AssetCheck::run(engine::sourceDir(), engine::builtResourceDir());
    ASSERT_TRUE(r.errors.empty()) << r.errors[0];
    // The font file stands for the whole built tree. Without this test, a tree that was never
    // built would show up as a long list of missing assets instead of this hint.
    ASSERT_TRUE(fs::exists(fs::path(engine::builtResourceDir()) / "fonts/orvaneFont.fnt"))
        << "the resource tree " << engine::builtResourceDir() << " is not built (build the assets target)";
    if (!r.missing.empty()) {
        const MissingAsset& first = r.missing.front();
        std::string more;
        // Starts at 1 because the first asset heads the message, and stops at 59 further lines;
        // the count in the message still covers all the rest.
        for (size_t i = 1; i < r.missing.size() && i < 60; ++i)
            more += "\n  " + r.missing[i].name + " (" + r.missing[i].user + ")";
        FAIL() << "missing asset " << first.name << (first.sheet.empty() ? "" : " in " + first.sheet) << ", used by "
               << first.user << "\n"
               << r.missing.size() - 1 << " more:" << more;
    }
    // Reached only when nothing is missing, as FAIL returns from the test. Pending names are
    // counted here but do not fail it.
    std::cout << "[ manifest ] " << r.checkedNames << " names checked, " << r.pending.size()
              << " pending (marked later in art/manifest.txt)\n";
}
