// A broken resource costs one log line and one attempt per session, whatever the number of uses:
// a truncated data file, a truncated sheet, a sheet without its picture, a picture that does not
// decode, a malformed font. A good file is still read fresh on every use, a rewritten file is
// tried again, and forgetting the failures makes a mended file load.
#include <functional>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace testing_render;

namespace {

const std::string kSheet = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)"
                           R"(<key>f.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>)"
                           R"(<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
const std::string kFont = "common lineHeight=20 base=16 scaleW=8 scaleH=8 pages=1\n"
                          "page id=0 file=\"f.png\"\n"
                          "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";

class FailureMemoryTest : public RenderTest {
public:
    using RenderTest::writeText;
    static FileUtils& files() { return FileUtils::getInstance(); }
    void writeGoodPicture(const std::string& name) {
        writePNG(name, 8, 8, [](int, int) { return rgb(255, 0, 0); });
    }
};

struct Case {
    const char* what;
    const char* file;  // the broken file, named in the log
    std::function<void(FailureMemoryTest&)> breakIt;
    std::function<bool()> use;  // true when the resource loaded
    std::function<void(FailureMemoryTest&)> mend;
};

TEST_F(FailureMemoryTest, BrokenFilesAreTriedAndLoggedOncePerSession) {
    const Case cases[] = {
        {"truncated data file", "data/table.plist",
         [](FailureMemoryTest& t) { t.writeText("data/table.plist", kSheet.substr(0, 90)); },
         [] { return !FileUtils::getInstance().getValueMapFromFile("data/table.plist").empty(); },
         [](FailureMemoryTest& t) { t.writeText("data/table.plist", kSheet); }},
        {"truncated sheet", "s/a.plist",
         [](FailureMemoryTest& t) {
             t.writeGoodPicture("s/a.png");
             t.writeText("s/a.plist", kSheet.substr(0, kSheet.size() - 20));
         },
         [] {
             SpriteFrameCache::getInstance().addSpriteFramesWithFile("s/a.plist");
             return SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("s/a.plist");
         },
         [](FailureMemoryTest& t) { t.writeText("s/a.plist", kSheet); }},
        {"sheet without its picture", "s/b.plist", [](FailureMemoryTest& t) { t.writeText("s/b.plist", kSheet); },
         [] {
             SpriteFrameCache::getInstance().addSpriteFramesWithFile("s/b.plist");
             return SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("s/b.plist");
         },
         [](FailureMemoryTest& t) { t.writeGoodPicture("s/b.png"); }},
        {"picture that does not decode", "p/bad.png",
         [](FailureMemoryTest& t) { t.writeText("p/bad.png", "\x89PNG\r\n\x1a\n not a picture"); },
         [] {
             RefPtr<Sprite> s(Sprite::create("p/bad.png"));
             return TextureCache::getInstance().addImage("p/bad.png") != nullptr;
         },
         [](FailureMemoryTest& t) { t.writeGoodPicture("p/bad.png"); }},
        {"malformed font", "fonts/bad.fnt",
         [](FailureMemoryTest& t) {
             t.writeGoodPicture("fonts/f.png");
             t.writeText("fonts/bad.fnt", kFont + "char id=66 x=zero\n");
         },
         [] {
             RefPtr<Label> l(Label::createWithBMFont("fonts/bad.fnt", "A"));
             return BitmapFont::load("fonts/bad.fnt") != nullptr;
         },
         [](FailureMemoryTest& t) { t.writeText("fonts/bad.fnt", kFont); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt(*this);
        LogCapture logs;
        EXPECT_FALSE(c.use());
        std::size_t first = logs.lines().size();
        EXPECT_GE(logs.count(c.file), 1u);
        std::uint64_t decodes = TextureCache::getInstance().decodeCount();
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.use());
        EXPECT_EQ(logs.lines().size(), first) << "a failure remembered for the session logs nothing more";
        EXPECT_EQ(TextureCache::getInstance().decodeCount(), decodes) << "nor is its picture decoded again";

        // The memory holds until it is forgotten (a new session, or a test).
        c.mend(*this);
        EXPECT_FALSE(c.use());
        files().forgetFailures();
        EXPECT_TRUE(c.use());
    }
}

// Only failures are remembered: a good data file is read again on each use, and a file that the
// game writes itself is tried again after the write.
TEST_F(FailureMemoryTest, GoodFilesAreReadFreshAndWrittenFilesAreTriedAgain) {
    writeText("data/t.plist", kSheet);
    EXPECT_EQ(files().getValueMapFromFile("data/t.plist").count("metadata"), 1u);
    writeText("data/t.plist", R"(<plist version="1.0"><dict><key>edited</key><true/></dict></plist>)");
    EXPECT_EQ(files().getValueMapFromFile("data/t.plist").count("edited"), 1u);

    writeText("data/w.plist", "<plist><dict>");
    LogCapture logs;
    EXPECT_TRUE(files().getValueMapFromFile("data/w.plist").empty());
    EXPECT_TRUE(files().hasFailed("data/w.plist"));
    ASSERT_TRUE(files().writeStringToFile(kSheet, dir + "/data/w.plist"));
    EXPECT_FALSE(files().getValueMapFromFile("data/w.plist").empty());
}

}  // namespace
