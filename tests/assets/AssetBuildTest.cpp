// The asset compiler end to end on small source trees: every kind of output, determinism,
// incremental rebuilds and the errors that name the source at fault.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

#include "tools/assets/AssetBuilder.h"

namespace fs = std::filesystem;
using assets::AssetBuilder;
using assets::BuildOptions;
using assets::BuildReport;

namespace {

// Each test lays out a small source tree in a temporary folder, runs the asset compiler on it and
// checks the report and the files it leaves. The fixture writes one sound source of each kind, so
// a test need only change, add or remove a file and build again. Builds under one name share an
// output folder and a state file and are therefore incremental; a new name starts from nothing.
// Files are written and read as raw bytes, so that outputs can be compared exactly.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison and not as an exception.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string svg(int w, int h, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\">" + body + "</svg>";
}

// An absolute path: the tests need this font, and the Noto one named in font.txt, installed on the
// machine.
const std::string kFont = "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf";

class AssetBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders; the removal clears what a broken-off run with the same name left.
        root = fs::temp_directory_path() / ("orvane-assets-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // One character stands here as UTF-8 (é, 233) and one as a character reference (&#x2192;,
        // 8594). The font must hold both, so the compiler has to resolve references when it
        // collects characters.
        write(src() / "Resources/gameInfo/texts.plist",
              "<plist version=\"1.0\"><dict><key>a</key><string>Caf\xC3\xA9 &#x2192; ok</string></dict></plist>\n");
        // The length is given because the data starts with a zero byte; as a plain C string it
        // would be empty.
        write(src() / "Resources/TeamAdsEn/blob.bin", std::string("\x00\x01\xff", 3));
        write(src() / "art/pictures/splash.jpg.svg",
              svg(40, 30, "<rect width=\"40\" height=\"30\" fill=\"#F9C6D0\"/>"));
        write(src() / "art/pictures/ui/logo.png.svg",
              svg(20, 10, "<circle cx=\"10\" cy=\"5\" r=\"4\" fill=\"#5B3E47\"/>"));
        // A folder ending in .sheet becomes one picture and one plist. A NAME.png.svg inside gives
        // one frame, while a plain .svg gives a frame for each nested <svg> with an id, so these
        // two files make dot.png, a.png and b.png.
        write(src() / "art/pictures/ui/Menus.sheet/dot.png.svg",
              svg(16, 16, "<rect x=\"4\" y=\"6\" width=\"5\" height=\"3\"/>"));
        write(src() / "art/pictures/ui/Menus.sheet/more.svg",
              svg(60, 20,
                  "<svg id=\"a.png\" x=\"0\" y=\"0\" width=\"20\" height=\"20\"><rect width=\"20\" height=\"20\" "
                  "fill=\"red\"/></svg>"
                  "<svg id=\"b.png\" x=\"30\" y=\"0\" width=\"20\" height=\"20\"><circle cx=\"10\" cy=\"10\" "
                  "r=\"3\"/></svg>"));
        // The first font lacks the arrow, which makes the second one necessary. shown.txt adds 回
        // (22238), a character that no resource file uses.
        write(src() / "art/font/font.txt",
              "output fonts/test.fnt\nfont " + kFont +
                  "\nfont /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc\nsize 20\ntext shown.txt\n");
        write(src() / "art/font/shown.txt", "\xE5\x9B\x9E\n");  // 回
        write(src() / "art/sounds/blip.sound",
              "kind effect\nvoice v 0.02 : synth {total} sine {freq} fade q 0.002 {total} {tail}\nnote 0 0.03 C6 v\n");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path src() const { return root / "src"; }
    fs::path out(const std::string& name = "out") const { return root / name; }
    BuildReport build(const std::string& name = "out") {
        BuildOptions o;
        o.sourceDir = src();
        o.outDir = out(name);
        // The state file lies beside the output folder and not in it, so tree() does not list it
        // among the outputs.
        o.stateFile = root / (name + ".state");
        o.jobs = 4;
        return AssetBuilder(o).run();
    }
    std::map<std::string, std::string> tree(const fs::path& dir) {
        std::map<std::string, std::string> files;
        // Paths are kept relative and with forward slashes, so the trees of two output folders
        // have the same keys.
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = read(e.path());
        return files;
    }
    fs::path root;
};

// Ends each entry with a newline and gives an empty string for an empty list; it serves both as
// failure text and as the text searched for an expected error.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

}  // namespace

TEST_F(AssetBuild, MakesEveryKindOfOutputAndTheSameBytesEachTime) {
    BuildReport a = build("a");
    ASSERT_TRUE(a.errors.empty()) << joined(a.errors);
    BuildReport b = build("b");
    ASSERT_TRUE(b.errors.empty()) << joined(b.errors);
    auto ta = tree(out("a")), tb = tree(out("b"));
    std::vector<std::string> names;
    for (auto& [k, v] : ta) names.push_back(k);
    // The names come out of a std::map in byte order, capitals before small letters, so "Sounds"
    // precedes "fonts"; a new output must be entered at its sorted place. The comparison is exact,
    // so an unexpected file fails it too.
    EXPECT_EQ(names, (std::vector<std::string>{"Sounds/blip.mp3", "TeamAdsEn/blob.bin", "fonts/test.fnt",
                                               "fonts/test_0.png", "gameInfo/texts.plist", "splash.jpg",
                                               "ui/Menus.plist", "ui/Menus.png", "ui/logo.png"}));
    // A file that the second build lacks is looked up as an empty string and so counts as a
    // difference.
    for (auto& [name, bytes] : ta) EXPECT_TRUE(bytes == tb[name]) << name << " differs between two builds";
    EXPECT_EQ(ta["TeamAdsEn/blob.bin"], std::string("\x00\x01\xff", 3));
    EXPECT_EQ(ta["splash.jpg"].substr(0, 3), "\xFF\xD8\xFF");
    // A PNG file starts with the byte 0x89, so the letters are looked for from the second byte.
    EXPECT_EQ(ta["ui/logo.png"].substr(1, 3), "PNG");
    EXPECT_EQ(ta["Sounds/blip.mp3"].substr(0, 2), "\xFF\xFB") << "an MPEG-1 layer III frame";
    // The font holds the content's characters (é and the arrow from a character reference), the
    // shown text and printable ASCII; the arrow comes from the fallback font.
    const std::string& fnt = ta["fonts/test.fnt"];
    // The space after each number makes the match exact: without it "char id=32" would also be
    // found in an id such as 320.
    for (const char* id : {"char id=233 ", "char id=8594 ", "char id=22238 ", "char id=32 ", "char id=126 "})
        EXPECT_NE(fnt.find(id), std::string::npos) << id;
    EXPECT_NE(fnt.find("info face=\"M PLUS 1 Medium\" size=20"), std::string::npos);
    EXPECT_NE(fnt.find("page id=0 file=\"test_0.png\""), std::string::npos);
    const std::string& plist = ta["ui/Menus.plist"];
    for (const char* f : {"<key>a.png</key>", "<key>b.png</key>", "<key>dot.png</key>", "<integer>2</integer>",
                          "<string>Menus.png</string>"})
        EXPECT_NE(plist.find(f), std::string::npos) << f;
}

TEST_F(AssetBuild, RebuildsOnlyWhatChangedAndRemovesWhatNoSourceMakes) {
    ASSERT_TRUE(build().errors.empty());
    BuildReport again = build();
    EXPECT_EQ(again.built, 0);
    EXPECT_GT(again.upToDate, 0);

    // Only one frame's drawing changes, but a sheet is built as a whole, so both its plist and its
    // picture are expected again, and nothing else.
    write(src() / "art/pictures/ui/Menus.sheet/dot.png.svg",
          svg(16, 16, "<rect x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>"));
    BuildReport sheet = build();
    EXPECT_EQ(sheet.builtOutputs, (std::vector<std::string>{"ui/Menus.plist", "ui/Menus.png"}));

    // A new text without new characters is copied; the font stays as it is.
    write(src() / "Resources/text/more.txt", "plain words");
    EXPECT_EQ(build().builtOutputs, (std::vector<std::string>{"text/more.txt"}));
    // A new character makes the font again.
    write(src() / "Resources/text/more.txt", "plain words \xC3\xBC");
    EXPECT_EQ(build().builtOutputs, (std::vector<std::string>{"fonts/test.fnt", "fonts/test_0.png", "text/more.txt"}));

    fs::remove(src() / "art/pictures/ui/logo.png.svg");
    BuildReport removed = build();
    // Just the output of the deleted source goes; the sheet in the same ui folder must survive.
    EXPECT_EQ(removed.removed, 1);
    EXPECT_FALSE(fs::exists(out() / "ui/logo.png"));
    EXPECT_TRUE(fs::exists(out() / "ui/Menus.png"));

    // An output deleted by hand is made again.
    fs::remove(out() / "splash.jpg");
    EXPECT_EQ(build().builtOutputs, (std::vector<std::string>{"splash.jpg"}));
}

TEST_F(AssetBuild, BadSourcesFailNamingTheSource) {
    // Each case gives a bad source, its contents and a part of the expected message. Positions
    // count differently: in "ok \xC3\x28" the faulty byte is number 3 counted from 0, while sound
    // recipes count lines from 1. The last case is faulty only by its name, since the sheet
    // already makes ui/Menus.png.
    struct Case {
        const char* file;
        std::string text;
        std::string error;
    } cases[] = {
        {"art/pictures/bad.png.svg", "<svg width=\"10\" height=\"10\"><rect></svg>",
         "art/pictures/bad.png.svg: not well-formed XML"},
        {"art/pictures/nosize.png.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         "art/pictures/nosize.png.svg: the <svg> element needs whole-pixel width and height"},
        {"art/pictures/loose.svg", svg(4, 4, ""), "art/pictures/loose.svg: name it NAME.png.svg"},
        {"art/pictures/Big.sheet/huge.png.svg", svg(3000, 100, "<rect width=\"3000\" height=\"100\"/>"),
         "art/pictures/Big.sheet: its 1 frames (300000 pixels after trimming) do not fit in one 2048 x 2048 sheet"},
        {"art/pictures/Odd.sheet/frames.svg", svg(10, 10, "<rect width=\"10\" height=\"10\"/>"),
         "art/pictures/Odd.sheet: art/pictures/Odd.sheet/frames.svg: has no frames"},
        {"Resources/text/gothic.txt", "\xF0\x90\x8C\xB0",
         "U+10330 '\xF0\x90\x8C\xB0' is used by Resources/text/gothic.txt"},
        {"Resources/text/broken.plist", "ok \xC3\x28", "Resources/text/broken.plist: not UTF-8 at byte 3"},
        {"art/sounds/oops.sound", "kind effect\nvoice v 0.1 : synth {total} sine {freq}\nnote 0 0.1 H9 v\n",
         "art/sounds/oops.sound: line 3: bad pitch \"H9\""},
        {"art/sounds/sox.sound", "kind effect\nvoice v 0.1 : synth {total} sine {freq} nosuchfx 3\nnote 0 0.1 C4 v\n",
         "art/sounds/sox.sound: line 3: sox failed for voice \"v\""},
        {"art/pictures/ui/Menus.png.svg", svg(4, 4, ""), "makes ui/Menus.png, which"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One bad source at a time joins the good tree, and it is taken out again before the next
        // case, so each report can be laid to its own case.
        write(src() / c.file, c.text);
        BuildReport r = build();
        EXPECT_NE(joined(r.errors).find(c.error), std::string::npos) << joined(r.errors);
        fs::remove(src() / c.file);
        // For a sheet the folder itself is the source, so deleting the file inside is not enough.
        // In the other cases these folders do not exist and the calls do nothing.
        fs::remove_all(src() / "art/pictures/Big.sheet");
        fs::remove_all(src() / "art/pictures/Odd.sheet");
    }
    // With the faults gone the next run succeeds; a stray file is skipped with a warning.
    write(src() / "art/pictures/preview.png", "not a source");
    BuildReport r = build();
    EXPECT_TRUE(r.errors.empty()) << joined(r.errors);
    EXPECT_EQ(r.warnings, std::vector<std::string>{"art/pictures/preview.png: not an SVG source, skipped"});
}
