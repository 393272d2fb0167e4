// The linter's scene-file checks on small scene files written inline: each broken file gets its
// one line (with the file's line and the node path), the asset checks switch on with the built
// files, and the main game layer's reserved tags are warned about.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Classes/MainGameContract.h"
#include "Png.h"
#include "tools/lint/Assets.h"
#include "tools/lint/ContentLinter.h"
#include "tools/lint/Report.h"
#include "tools/lint/SceneLinter.h"

namespace fs = std::filesystem;

namespace {

using lint_test::kPng;

// A clean dialog: every asset, member, selector and callback the checks look at.
const std::string kDialog = R"(sheet = "ccbResources/Dialog/Test.plist"
Layer TestDialog {
    class = TestDialog
    Sprite base {
        member = base
        frame = "base.png"
        Label label { font = "fonts/orvaneFont.fnt"; text = "Hi" }
        ControlButton close { selector = onClose; background = "close.png" }
    }
}
timeline open {
    track base opacity { 0 = 0; 0.2 = 255 }
    callbacks { 0.2 = onOpened }
    sounds { 0 = "Sounds/open.mp3" }
}
)";

const std::string kMainGame = R"(Layer {
    class = MainGame
    Node wall {
        tag = 3
        Sprite cloud { tag = 7 }
    }
}
)";

// Builds a sprite sheet with one entry per name, all sharing the same 2 by 2 rectangle, since the
// tests vary the names alone. An empty list still gives a complete document with an empty frames
// dictionary.
std::string sheet(const std::vector<std::string>& frames) {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const std::string& f : frames)
        s += "<key>" + f + "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>\n";
    return s + "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>Test.png</string></dict>\n</dict>\n</plist>\n";
}

// Replaces the first match and leaves later ones alone. When the text isn't found the test is
// marked failed and the input comes back unchanged, so a case can't pass quietly after the
// template has been reworded.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Creates the parent folders first, because an ofstream doesn't make them. An existing file is
// truncated, which is how a test swaps the clean scene for a broken one.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // linter then reads a complete file.
    std::ofstream(p, std::ios::binary) << text;
}

// A content folder holding only scene files, and a built tree, both removed at the end.
class Scenes {
public:
    Scenes() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string that
        // ends with them. Each object thus gets a folder of its own, and tests running side by
        // side don't share files.
        std::string tmpl = (fs::temp_directory_path() / "orvane-lintscene-XXXXXX").string();
        _root = ::mkdtemp(tmpl.data());
        // Made here because a test that skips buildAll still passes this folder to the linter.
        // Left empty, it stands for a checkout whose assets aren't built yet.
        fs::create_directories(built());
        // Every test starts with the clean dialog in place, so a scene file added later is linted
        // beside it and any line it caused would show up in the result.
        scene("Test.ccbi", kDialog);
    }
    ~Scenes() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // A copy would hold the same root, and whichever object died first would delete the folder
    // under the other.
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    fs::path dir() const { return _root / "Resources"; }
    fs::path built() const { return _root / "built"; }

    void scene(const std::string& name, const std::string& text) const { writeFile(dir() / "ccbItems" / name, text); }
    // The default content is a single letter, enough where a check looks for the file's presence,
    // as with the sound. Pass real text for files that get parsed, such as sheets.
    void asset(const std::string& name, const std::string& text = "x") const { writeFile(built() / name, text); }
    // Removing a name that isn't there does nothing, so call buildAll first when a case is about
    // one asset missing from an otherwise complete tree.
    void removeAsset(const std::string& name) const { fs::remove(built() / name); }
    // Everything the clean dialog names.
    void buildAll() const {
        // Lists both pictures the clean dialog uses: the sprite's frame and the button's
        // background. A picture added to the dialog needs an entry here too, or the clean test
        // fails.
        asset("ccbResources/Dialog/Test.plist", sheet({"base.png", "close.png"}));
        asset("ccbResources/Dialog/Test.png", kPng);
        asset("fonts/orvaneFont.fnt", "info face=\"Test\" size=40\ncommon lineHeight=48 base=38 pages=1\n");
        asset("Sounds/open.mp3");
    }

    // Runs the linter over the files as they are now, with a new report and asset index, so a test
    // can change files and call it again without old lines carrying over.
    std::vector<std::string> lint(const std::string& manifest = "") const {
        lint::Report report;
        lint::Assets assets({dir().string(), built().string()});
        // The manifest stays on disk after the call, but is loaded just when text is passed. A
        // later call without text therefore judges the same tree with no names excused.
        if (!manifest.empty()) {
            asset("manifest.txt", manifest);
            assets.loadManifest((built() / "manifest.txt").string());
        }
        lint::SceneLinter(report, assets, dir().string()).run();
        return report.lines();
    }

private:
    fs::path _root;
};

// Each expected line is matched from its start (the reader's lists of what a kind takes may grow).
void expectLines(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // ASSERT returns from this helper alone, not from the calling test, and stops the loop from
    // reading past the shorter list. The full report is printed, since a bare count wouldn't show
    // which line was extra.
    ASSERT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
    // rfind with position 0 can match nowhere but at the start, so the result is 0 for a prefix
    // and npos otherwise.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
}

// The first pass runs with nothing built and must not complain about absent assets; the second has
// them all, so the same names are really looked up.
TEST(SceneLint, CleanFilesReportNothingWithOrWithoutTheBuiltTree) {
    Scenes s;
    s.scene("MainGame.ccbi", kMainGame);
    EXPECT_EQ(s.lint(), std::vector<std::string>{});
    s.buildAll();
    EXPECT_EQ(s.lint(), std::vector<std::string>{});
}

// One row of the table: a single change to the clean files and the report it must cause. An empty
// expected list means that the change is allowed.
struct Broken {
    // Becomes part of the test's name, so it may hold letters and digits only and must be unique
    // in the table.
    const char* name;
    bool built;  // with every asset of the clean file in the built tree
    // Runs after the optional build, so it can either rewrite a scene file or take an asset away.
    std::function<void(const Scenes&)> breakIt;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Broken's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class SceneLintBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(SceneLintBroken, ReportsExactlyTheFault) {
    Scenes s;
    if (GetParam().built) s.buildAll();
    GetParam().breakIt(s);
    expectLines(s.lint(), GetParam().expected);
}

// Starts from the clean text each time, so a second call would undo the first. Cases that need two
// changes nest replaced instead.
void edit(const Scenes& s, const std::string& from, const std::string& to) {
    s.scene("Test.ccbi", replaced(kDialog, from, to));
}

// Expected line numbers count from the dialog's sheet line as 1: base opens on 4, its frame is on
// 6, the label on 7, the button on 8, the track on 12, callbacks on 13 and sounds on 14. Adding a
// line to the dialog shifts the ones below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLintBroken,
    ::testing::Values(
        Broken{"UnknownProperty",
               false,
               [](const Scenes& s) { edit(s, "member = base", "member = base; opacty = 3"); },
               {"ccbItems/Test.ccbi:5: TestDialog/base: unknown property \"opacty\" for Sprite (it takes "}},
        Broken{"BadValue",
               false,
               [](const Scenes& s) { edit(s, "text = \"Hi\"", "text = Hi"); },
               {"ccbItems/Test.ccbi:7: TestDialog/base/label: text: expected a string in quotes, got \"Hi\""}},
        Broken{"UnknownKind",
               false,
               [](const Scenes& s) { edit(s, "Label label", "Lable label"); },
               {"ccbItems/Test.ccbi:7: TestDialog/base/label: unknown node kind \"Lable\""}},
        Broken{"SyntaxErrorNamesTheFile",
               false,
               [](const Scenes& s) { edit(s, "Layer TestDialog {", "Layer TestDialog"); },
               {"ccbItems/Test.ccbi:2: (file): expected \"{\" to open the block \"Layer\""}},
        Broken{"UnknownSetting",
               false,
               [](const Scenes& s) { edit(s, "Layer TestDialog", "autoplya = open\nLayer TestDialog"); },
               {"ccbItems/Test.ccbi:2: (file): unknown setting \"autoplya\""}},
        Broken{"FramesWithoutASheet",
               false,
               [](const Scenes& s) {
                   s.scene("Test.ccbi", replaced(replaced(kDialog, "sheet = \"ccbResources/Dialog/Test.plist\"", ""),
                                                 "background = \"close.png\"", "title = \"x\""));
               },
               {"ccbItems/Test.ccbi:6: TestDialog/base: frame: no sprite frame \"base.png\""}},
        Broken{"TrackOnUnknownNode",
               false,
               [](const Scenes& s) { edit(s, "track base opacity", "track bse opacity"); },
               {"ccbItems/Test.ccbi:12: timeline \"open\": track: no node named \"bse\" in this file"}},
        Broken{"BadKeyframe",
               false,
               [](const Scenes& s) { edit(s, "0.2 = 255 }", "0.2 = 256 }"); },
               {"ccbItems/Test.ccbi:12: timeline \"open\": track base opacity: 0.2: "}},
        Broken{"CallbackAfterTheEnd",
               false,
               [](const Scenes& s) {
                   s.scene("Test.ccbi", replaced(replaced(kDialog, "0.2 = onOpened", "0.5 = onOpened"),
                                                 "timeline open {", "timeline open {\n    duration = 0.2"));
               },
               {"ccbItems/Test.ccbi:14: timeline \"open\": callbacks: 0.5: after the end of the timeline"}},
        // Taps come back at a timeline's end, so a text callback there would leave them off.
        Broken{"TextCallbackAtTheEnd",
               false,
               [](const Scenes& s) { edit(s, "0.2 = onOpened", "0.2 = callBackShowText"); },
               {"ccbItems/Test.ccbi: timeline \"open\": callbacks: \"callBackShowText\" at 0.2 s, the timeline's end: "
                "it must lie before the end, or taps stay off for good"}},
        Broken{"TextCallbackBeforeTheEnd",
               false,
               [](const Scenes& s) { edit(s, "0.2 = onOpened", "0.1 = callBackShowText"); },
               {}},
        Broken{"MissingInclude",
               false,
               [](const Scenes& s) {
                   edit(s, "    Sprite base {", "    include \"ccbItems/Nope.ccbi\" { }\n    Sprite base {");
               },
               {"ccbItems/Test.ccbi:4: TestDialog/include[0]: included file \"ccbItems/Nope.ccbi\" not found"}},
        Broken{"ErrorOfAnIncludedFileOnce",
               false,
               [](const Scenes& s) {
                   // This file lies in the same folder as the dialog, so the linter meets it both
                   // by itself and through the include, yet the fault must be listed once, under
                   // the file that holds it.
                   s.scene("Button.ccbi", "Node button {\n    scale = big\n}\n");
                   edit(s, "    Sprite base {", "    include \"ccbItems/Button.ccbi\" { }\n    Sprite base {");
               },
               {"ccbItems/Button.ccbi:2: button: scale: expected a number, got \"big\""}},
        // A frame of a sheet that an included file lists waits for that sheet too.
        Broken{"IncludedSheetNotBuiltYet",
               false,
               [](const Scenes& s) {
                   // With no sheet anywhere, base.png is an error even in an unbuilt tree, as
                   // FramesWithoutASheet shows. Here the included file names a sheet that isn't
                   // built, so the dialog's frame may still come from it.
                   s.scene("Button.ccbi", "sheet = \"ccbResources/Dialog/Test.plist\"\nNode button { }\n");
                   s.scene("Test.ccbi", replaced(replaced(kDialog, "sheet = \"ccbResources/Dialog/Test.plist\"", ""),
                                                 "    Sprite base {",
                                                 "    include \"ccbItems/Button.ccbi\" { }\n    Sprite base {"));
               },
               {}},
        // The checks on pictures, sheets and frames once the built tree has them.
        Broken{"MissingFrame",
               true,
               [](const Scenes& s) { edit(s, "frame = \"base.png\"", "frame = \"bse.png\""); },
               {"ccbItems/Test.ccbi:6: TestDialog/base: frame: no sprite frame \"bse.png\""}},
        Broken{"MissingButtonPicture",
               true,
               [](const Scenes& s) { edit(s, "\"close.png\"", "\"closed.png\""); },
               {"ccbItems/Test.ccbi:8: TestDialog/base/close: background: no sprite frame or picture file "
                "\"closed.png\""}},
        Broken{"MissingKeyframeFrame",
               true,
               [](const Scenes& s) {
                   edit(s, "    callbacks {", "    track base frame { 0.1 = \"bse.png\" }\n    callbacks {");
               },
               {"ccbItems/Test.ccbi:13: timeline \"open\": track base frame: 0.1: no sprite frame \"bse.png\""}},
        Broken{"MissingSheetHidesItsFrames",
               true,
               [](const Scenes& s) { s.removeAsset("ccbResources/Dialog/Test.plist"); },
               {"ccbItems/Test.ccbi:1: (file): sheet: no sprite sheet \"ccbResources/Dialog/Test.plist\""}},
        Broken{"MissingPicture",
               true,
               [](const Scenes& s) { edit(s, "frame = \"base.png\"", "texture = \"ccbResources/Dialog/base.png\""); },
               {"ccbItems/Test.ccbi:6: TestDialog/base: texture: no picture file \"ccbResources/Dialog/base.png\""}},
        Broken{"PictureOutsideTheTree",
               false,
               [](const Scenes& s) { edit(s, "frame = \"base.png\"", "texture = \"../base.png\""); },
               {"ccbItems/Test.ccbi:6: TestDialog/base: texture: no picture file \"../base.png\""}},
        Broken{"MissingSound",
               true,
               [](const Scenes& s) { s.removeAsset("Sounds/open.mp3"); },
               {"ccbItems/Test.ccbi:14: timeline \"open\": sounds: 0: no sound file \"Sounds/open.mp3\""}},
        Broken{"MissingFont",
               true,
               [](const Scenes& s) { s.removeAsset("fonts/orvaneFont.fnt"); },
               {"ccbItems/Test.ccbi:7: TestDialog/base/label: font: no font file \"fonts/orvaneFont.fnt\""}}),
    [](const ::testing::TestParamInfo<Broken>& p) { return std::string(p.param.name); });

TEST(SceneLint, NamesTheManifestMarksLaterAreNotMissingYet) {
    Scenes s;
    s.buildAll();
    s.scene("Test.ccbi", replaced(replaced(kDialog, "\"base.png\"", "\"base_new.png\""),
                                  "sheet = ", "sheet = \"ccbResources/Dialog/New.plist\"\nsheet = "));
    const std::string later = "frame base_new.png Test later\nfile ccbResources/Dialog/New.plist Test later\n";
    EXPECT_EQ(s.lint(later), std::vector<std::string>{});
    // The new sheet is built: its frames are judged, and the one not made yet is still excused.
    s.asset("ccbResources/Dialog/New.plist", sheet({"other.png"}));
    EXPECT_EQ(s.lint(later), std::vector<std::string>{});
    // No manifest is loaded this time. Both sheets exist by now and neither lists base_new.png, so
    // the missing frame is the one line left.
    expectLines(s.lint(), {"ccbItems/Test.ccbi:7: TestDialog/base: frame: no sprite frame \"base_new.png\""});
}

TEST(SceneLint, MainGameNodesMustNotCarryTheLayersTags) {
    // Walks the contract's own list, so a tag added there is tested without a change here. Each
    // round has its own folder, and the expected text takes the tag and its description from the
    // same entry.
    for (const auto& reserved : MainGameContract::kReservedTags) {
        Scenes s;
        std::string tag = std::to_string(reserved.tag);
        s.scene("MainGame.ccbi", replaced(kMainGame, "tag = 7", "tag = " + tag));
        expectLines(s.lint(), {"ccbItems/MainGame.ccbi:5: MainGame/wall/cloud: warning: tag " + tag +
                               " is reserved by the main game layer, which finds " + reserved.what});
    }
    // Elsewhere the tags are free, and the last tag of a node is the one it keeps.
    Scenes s;
    // Other.ccbi keeps class = MainGame and still gets no warning, so the check goes by the file's
    // name and not by its class.
    const std::string item = "tag = " + std::to_string(MainGameContract::kTagExpItem);
    s.scene("Other.ccbi", replaced(kMainGame, "tag = 7", item));
    // The reserved tag is written first and 7 after it; since 7 is what the node ends up with, no
    // warning is due.
    s.scene("MainGame.ccbi", replaced(kMainGame, "tag = 7", item + "; tag = 7"));
    EXPECT_EQ(s.lint(), std::vector<std::string>{});
}

TEST(SceneLint, MainGameTagsReachIncludedFiles) {
    Scenes s;
    const std::string container = std::to_string(MainGameContract::kTagDialogContainer);
    s.scene("Cloud.ccbi", "Sprite puff {\n    tag = " + container + "\n}\n");
    // Naming the include cloud keeps the node path MainGame/wall/cloud, which the warning must
    // give as the place of inclusion while its file and line point into Cloud.ccbi.
    s.scene("MainGame.ccbi",
            replaced(kMainGame, "Sprite cloud { tag = 7 }", "include \"ccbItems/Cloud.ccbi\" cloud { }"));
    expectLines(s.lint(),
                {"ccbItems/Cloud.ccbi:2: puff: warning: tag " + container + " is reserved by the main game layer"});
    EXPECT_NE(s.lint()[0].find("(included by ccbItems/MainGame.ccbi at MainGame/wall/cloud)"), std::string::npos);
    // The include's own tag replaces the included root's.
    s.scene("MainGame.ccbi",
            replaced(kMainGame, "Sprite cloud { tag = 7 }", "include \"ccbItems/Cloud.ccbi\" cloud { tag = 9 }"));
    EXPECT_EQ(s.lint(), std::vector<std::string>{});
}

// Through the whole linter and its executable: the scene lines join the data files' report.
TEST(SceneLint, TheLinterReadsTheContentsSceneFiles) {
    Scenes s;
    // Merges the fixture into the folder the constructor already made. Without an overwrite option
    // the copy throws if a file exists on both sides, so the fixture can't contain a
    // ccbItems/Test.ccbi.
    fs::copy(fs::path(std::getenv("ORVANE_SOURCE_DIR")) / "tests/fixtures/content", s.dir(),
             fs::copy_options::recursive);
    s.scene("Test.ccbi", replaced(kDialog, "member = base", "member = base; opacty = 3"));
    // popen captures standard output alone, so 2>&1 brings error output into the same text, where
    // the assertions can print it.
    std::string cmd = std::string(std::getenv("ORVANE_BUILD_DIR")) + "/bin/orvane-lint --resources " +
                      s.dir().string() + " --assets " + s.built().string() + " 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    // Reads until fread returns 0, appending exactly n bytes because the buffer isn't
    // null-terminated. Draining the pipe before pclose keeps the linter from blocking on a full
    // pipe.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = ::pclose(p);
    // An exit code exists only after a normal exit; a process killed by a signal maps to -1 and
    // fails. One error must make the linter exit with 1.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(out.rfind("ccbItems/Test.ccbi:5: TestDialog/base: unknown property \"opacty\" for Sprite", 0), 0u) << out;
    // The line breaks on both sides tie the match to a whole summary line. The count of one also
    // shows that the fixture's own files add no errors.
    EXPECT_NE(out.find("\n1 error, 0 warnings\n"), std::string::npos) << out;
}

}  // namespace

TEST(SceneLint, TheScratchCardDealsAtMostSixPicturesOverSquaresOneToSix) {
    // Writes a card with the given number of pictures, all tagged 1, and squares tagged 1 up to
    // the given number. Repeated picture tags are fine here; what counts is how many pictures
    // there are and which square tags exist.
    auto card = [](int pictures, int squares) {
        std::string text = "format = 1\nLayer {\n    class = ScratchDialog\n    Node itemSprites {\n";
        for (int i = 0; i < pictures; ++i) text += "        Node p" + std::to_string(i) + " { tag = 1 }\n";
        text += "    }\n    Node covers {\n";
        for (int i = 1; i <= squares; ++i)
            text += "        Node s" + std::to_string(i) + " { tag = " + std::to_string(i) + " }\n";
        return text + "    }\n}\n";
    };
    struct Case {
        int pictures, squares;
        std::vector<std::string> expected;
    };
    // Six pictures is the upper limit, so three pass and seven don't. With five squares the tags
    // run from 1 to 5, which leaves 6 as the one reported.
    const Case cases[] = {
        {6, 6, {}},
        {3, 6, {}},
        {7, 6, {"ccbItems/ScratchDialog.ccbi: itemSprites: 7 prize pictures"}},
        {6, 5, {"ccbItems/ScratchDialog.ccbi: covers: no square tagged 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures, " + std::to_string(c.squares) + " squares");
        Scenes s;
        s.scene("ScratchDialog.ccbi", card(c.pictures, c.squares));
        expectLines(s.lint(), c.expected);
    }
}
