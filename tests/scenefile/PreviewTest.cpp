// The previewer, golden-free: the moment of a timeline it draws shows in known pixels; the
// files it cannot draw give status 1 with the reason. Also: the example of docs/scene-format.md
// and every shipped scene file read without authoring errors.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SceneFileFixture.h"
#include "engine/base/BuildSettings.h"
#include "engine/io/FileUtils.h"
#include "tools/scene/ScenePreview.h"

using namespace engine;
using namespace testing_scenefile;

namespace {

// A red square that fades in over 1 s on a blue layer, and a custom class drawn as its kind.
const char* const kFade = R"(autoplay = idle
Layer root {
    class = SomeGameClass
    LayerColor back { color = 0, 0, 255; opacity = 255 }
    Sprite square { texture = "pics/a.png"; position = 320, 568; scale = 4; opacity = 0 }
}
timeline idle { duration = 1 }
timeline fade {
    duration = 1
    next = hide
    track square opacity { 0 = 0; 1 = 255 }
}
timeline hide { track square visible { 0.25 = false } }
)";

// Runs the previewer inside the test process, from an argument list to a status, and reads single
// pixels back from the picture it wrote.
class PreviewTest : public SceneFileTest {
protected:
    // Gives 2 when parse refuses the arguments, before anything is drawn, and otherwise the status
    // of run. The list is taken by value because argv needs writable pointers; they point into
    // these strings, which live until the call returns.
    int preview(std::vector<std::string> args, std::string& error) {
        std::vector<char*> argv{const_cast<char*>("orvane-scene")};
        for (auto& a : args) argv.push_back(a.data());
        tools_scene::ScenePreviewOptions o;
        if (!tools_scene::ScenePreview::parse(static_cast<int>(argv.size()), argv.data(), o, error)) return 2;
        return tools_scene::ScenePreview::run(o, error);
    }
    // The pixel of a written PNG.
    Color4B pixel(const std::string& png, int x, int y) {
        SDL_Surface* s = IMG_Load(png.c_str());
        EXPECT_NE(s, nullptr) << png;
        if (!s) return {};
        // The conversion fixes the channel layout, so the shifts below hold whatever pixel format
        // the PNG was loaded in.
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        // The pitch is the length of a row in bytes and may include padding, so a quarter of it,
        // not the width, is the step between rows. The coordinates are not checked and must lie
        // inside the picture.
        Uint32 v = static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x];
        width = c->w;
        height = c->h;
        SDL_FreeSurface(c);
        return Color4B((v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24);
    }
    // Set by pixel() from the picture it last loaded, so a size check has to follow a pixel()
    // call.
    int width = 0, height = 0;
};

TEST_F(PreviewTest, DrawsTheMomentOfTheTimeline) {
    writeText("ccbItems/Fade.ccbi", kFade);
    std::string out = dir + "/out.png", error;
    struct Moment {
        const char* at;
        int red;  // of the square's centre
    } moments[] = {{"0", 0}, {"0.5", 128}, {"1", 255}};
    for (const auto& m : moments) {
        ASSERT_EQ(
            preview({"ccbItems/Fade.ccbi", "--resources", dir, "--timeline", "fade", "--at", m.at, "-o", out}, error),
            0)
            << error;
        // Scene positions count up from the bottom and picture rows down from the top, hence the
        // subtraction from the height.
        Color4B c = pixel(out, 320, 1136 - 568);
        // The square's own red is 200, scaled by its opacity: at 0.5 s that is 128 × 200 / 255,
        // about 100, over a blue of 255 - 128 = 127. The tolerance of 2 absorbs rounding in the
        // blend.
        EXPECT_NEAR(c.r, m.red * 200 / 255, 2) << "at " << m.at;
        EXPECT_NEAR(c.b, 255 - m.red, 2) << "at " << m.at;
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 1136);
    }
    // Past the end the chained timeline has hidden the square.
    ASSERT_EQ(
        preview({"ccbItems/Fade.ccbi", "--resources", dir, "--timeline", "fade", "--at", "1.5", "-o", out}, error), 0);
    // The fade ends at 1 s, so 1.5 s is 0.5 s into "hide", past its key at 0.25. The blue must be
    // exact, since nothing may be left blended over it.
    EXPECT_EQ(pixel(out, 320, 1136 - 568), Color4B(0, 0, 255, 255));
    // A file on disk, another height, the autoplay timeline.
    ASSERT_EQ(preview({dir + "/ccbItems/Fade.ccbi", "--resources", dir, "--height", "960", "-o", out}, error), 0)
        << error;
    EXPECT_EQ(pixel(out, 10, 10), Color4B(0, 0, 255, 255));
    EXPECT_EQ(height, 960);
}

TEST_F(PreviewTest, RefusesWhatItCannotDrawWithTheReason) {
    writeText("ccbItems/Fade.ccbi", kFade);
    // The brace is never closed, so the file exists but cannot be read, unlike None.ccbi, which is
    // never written.
    writeText("ccbItems/Bad.ccbi", "Layer {\n");
    std::string out = dir + "/out.png";
    // Each reason is looked for as a part of the message. The cases with a.ccbi expect 2 although
    // no such file is written: wrong arguments are reported ahead of a missing file.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string reason;
    } cases[] = {
        {{"ccbItems/Fade.ccbi", "--resources", dir, "--timeline", "nope", "-o", out},
         1,
         "ccbItems/Fade.ccbi has no timeline \"nope\" (it has \"idle\", \"fade\", \"hide\")"},
        {{"ccbItems/Bad.ccbi", "--resources", dir, "-o", out}, 1, "ccbItems/Bad.ccbi could not be read"},
        {{"ccbItems/None.ccbi", "--resources", dir, "-o", out}, 1, "no scene file ccbItems/None.ccbi"},
        {{"ccbItems/Fade.ccbi", "--resources", dir, "-o", dir + "/no/such/dir/out.png"}, 1, "cannot write"},
        {{"ccbItems/Fade.ccbi", "--at", "-1", "-o", out}, 2, "--at takes seconds from 0"},
        {{"ccbItems/Fade.ccbi"}, 2, "no output picture given"},
        {{"-o", out}, 2, "no scene file given"},
        {{"a.ccbi", "b.ccbi", "-o", out}, 2, "one scene file at a time"},
        {{"a.ccbi", "--fast", "-o", out}, 2, "unknown option --fast"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a reason left by the previous one cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(preview(c.args, error), c.status) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Errors that the manifest test accounts for (art not made yet) rather than authoring errors.
bool isMissingAsset(const std::string& line) {
    // Recognises the reader's messages by their wording, including the colon before and the quote
    // after. If that wording changes, missing art starts to count as an authoring error in both
    // tests below.
    for (const char* s : {": no sprite sheet \"", ": no sprite frame \"", ": no picture file \"", ": no font file \"",
                          ": no sound file \"", ": no sprite frame or picture file \""})
        if (line.find(s) != std::string::npos) return true;
    return false;
}

// Gives the bytes unchanged. A file that cannot be opened gives an empty string and no error, so
// callers have to notice that themselves.
std::string readText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(PreviewTest, TheDocumentedExampleReadsWithoutAuthoringErrors) {
    std::string doc = readText(std::filesystem::path(sourceDir()) / "docs/scene-format.md");
    std::size_t at = doc.find("## A complete example");
    ASSERT_NE(at, std::string::npos);
    // The opening fence must be bare, with no language name after it. The 4 skips the three
    // backticks and the newline, so the reader gets only the text between the fences. If no fence
    // is found, both results are checked before they are used.
    std::size_t begin = doc.find("```\n", at);
    std::size_t end = doc.find("```\n", begin + 4);
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos);
    SceneReader reader;
    // Lets a node with a custom class be drawn as its kind; the message about that is accepted
    // below along with missing art.
    reader.setStandIn(true);
    ASSERT_NE(reader.readString(doc.substr(begin + 4, end - begin - 4), "docs example"), nullptr);
    for (const auto& line : reader.getMessages())
        EXPECT_TRUE(isMissingAsset(line) || line.find("is drawn as its kind") != std::string::npos) << line;
}

// Every scene file the game ships reads, and has no authoring error.
TEST_F(PreviewTest, EveryShippedSceneFileReads) {
    namespace fs = std::filesystem;
    fs::path items = fs::path(sourceDir()) / "Resources/ccbItems";
    if (!fs::exists(items)) GTEST_SKIP() << "no scene files yet";
    // The game's own resources are searched first, then the built ones, so that assets named by
    // the scene files can be found in either.
    FileUtils::getInstance().setSearchPaths({(fs::path(sourceDir()) / "Resources").string(), builtResourceDir()});
    int files = 0;
    for (const auto& entry : fs::directory_iterator(items)) {
        if (entry.path().extension() != ".ccbi") continue;
        ++files;
        std::string name = "ccbItems/" + entry.path().filename().string();
        // A new reader for each file keeps its messages apart from those of the files before it.
        SceneReader reader;
        reader.setStandIn(true);
        EXPECT_NE(reader.readString(readText(entry.path()), name), nullptr) << name;
        for (const auto& line : reader.getMessages())
            EXPECT_TRUE(isMissingAsset(line) || line.find("is drawn as its kind") != std::string::npos) << line;
    }
    // A missing folder skips the test, but a folder without a single .ccbi file fails here instead
    // of passing with nothing read.
    EXPECT_GT(files, 0);
}

}  // namespace
