// Sprite sheets as texture packers write them (formats 0 to 3), and the cache rules the game
// relies on.
#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace testing_render;

namespace {

// Wraps the caller's frame entries in a complete sheet file, so a test spells out just the
// dictionaries it is about. The texture name is written as given and is taken relative to the
// sheet: "sheet.png" named in sheets/a.plist is expected under the key "sheets/sheet.png". The
// metadata size stays {64,64} whatever picture is used. The tests write this text to disk, load it
// through the frame cache, then check the lookups, the log or the rendered pixels.
std::string sheetPlist(int format, const std::string& frames, const std::string& texture = "sheet.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + R"(</dict><key>metadata</key><dict><key>format</key><integer>)" + std::to_string(format) +
           R"(</integer><key>textureFileName</key><string>)" + texture +
           R"(</string><key>size</key><string>{64,64}</string></dict></dict></plist>)";
}

class SheetTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Red grows by 4 per column and green by 4 per row, so a drawn colour tells which texel it
        // came from. The largest value is 63 * 4 = 252, which still fits in a byte.
        writePNG("sheets/sheet.png", 64, 64, [](int x, int y) { return Color4B(x * 4, y * 4, 0, 255); });
    }
    SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }
};

struct FormatCase {
    const char* name;
    int format;
    // The test puts the surrounding dict tags and the frame name around this text.
    std::string frame;  // the frame's dictionary body
    // Width and height are expected as the sheet writes them, also for rotated frames: the rotated
    // cases still give 10 x 12, not 12 x 10.
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FormatCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so these cases get the same sheet.png from SetUp.
// TestWithParam would not do here, as it brings in a second ::testing::Test base.
class SheetFormatTest : public SheetTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SheetFormatTest, ReadsFrameGeometry) {
    const FormatCase& c = GetParam();
    writeText("sheets/a.plist", sheetPlist(c.format, "<key>f.png</key><dict>" + c.frame + "</dict>"));
    cache().addSpriteFramesWithFile("sheets/a.plist");
    SpriteFrame* f = cache().findSpriteFrame("f.png");
    // Stops the test here, because the checks below dereference the frame.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), c.rect);
    EXPECT_EQ(f->isRotated(), c.rotated);
    EXPECT_EQ(f->getOffset(), c.offset);
    EXPECT_EQ(f->getOriginalSize(), c.original);
    EXPECT_EQ(f->getTexture(), TextureCache::getInstance().getTextureForKey("sheets/sheet.png"));
}

// The same geometry in each spelling. Format 0 has one key per number, and its negative
// originalHeight of -20 must read as 20. Formats 1 and 2 use brace strings, with spaces and
// decimals accepted. The untrimmed case leaves out offset and sourceSize, which then become zero
// and the frame's own 8 x 8. In format 3 the original size is 14 x 20 whether spriteSourceSize or
// spriteSize carries it.
INSTANTIATE_TEST_SUITE_P(
    Formats, SheetFormatTest,
    ::testing::Values(
        FormatCase{"format0", 0,
                   "<key>x</key><real>2</real><key>y</key><real>3</real><key>width</key><real>10</real>"
                   "<key>height</key><real>12</real><key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
                   "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-20</integer>",
                   Rect(2, 3, 10, 12), false, Vec2(1, -2), Size(14, 20)},
        FormatCase{"format1", 1,
                   "<key>frame</key><string>{{2,3},{10,12}}</string><key>offset</key><string>{1,-2}</string>"
                   "<key>sourceSize</key><string>{14,20}</string>",
                   Rect(2, 3, 10, 12), false, Vec2(1, -2), Size(14, 20)},
        FormatCase{"format2 spaces decimals", 2,
                   "<key>frame</key><string>{{2, 3},{10, 12}}</string><key>offset</key><string>{ 1.5, -2 }</string>"
                   "<key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{10,12}}</string>"
                   "<key>sourceSize</key><string>{14,20}</string>",
                   Rect(2, 3, 10, 12), true, Vec2(1.5f, -2), Size(14, 20)},
        FormatCase{"format2 untrimmed", 2, "<key>frame</key><string>{{0,0},{8,8}}</string><key>rotated</key><false/>",
                   Rect(0, 0, 8, 8), false, Vec2(0, 0), Size(8, 8)},
        FormatCase{"format3", 3,
                   "<key>textureRect</key><string>{{2,3},{10,12}}</string><key>textureRotated</key><true/>"
                   "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key><string>{10,12}</string>"
                   "<key>spriteSourceSize</key><string>{14,20}</string><key>aliases</key><array/>",
                   Rect(2, 3, 10, 12), true, Vec2(1, -2), Size(14, 20)},
        FormatCase{"format3 sizes swapped", 3,
                   "<key>textureRect</key><string>{{2,3},{10,12}}</string><key>textureRotated</key><false/>"
                   "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{14,20}</string>"
                   "<key>spriteSourceSize</key><string>{10,12}</string>",
                   Rect(2, 3, 10, 12), false, Vec2(0, 0), Size(14, 20)}),
    [](const ::testing::TestParamInfo<FormatCase>& p) {
        // Test names may hold only letters, digits and underscores and must be unique within the
        // suite, so "format2 spaces decimals" becomes "format2_spaces_decimals". Two cases that
        // differ only in punctuation would collide.
        std::string n = p.param.name;
        // The cast below is needed because std::isalnum is undefined for negative values, which a
        // plain char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SheetTest, TrimmedFrameSitsWhereItsSourceColorRectSays) {
    // sourceSize {40,40}, sourceColorRect {{6,9},{20,14}}: offset = (6 + 10 - 20, (40 - 9 - 7) - 20) = (-4, 4).
    writePNG("sheets/t.png", 20, 14, [](int, int) { return rgb(255, 255, 0); });
    writeText("sheets/t.plist", sheetPlist(2,
                                           "<key>t.png</key><dict><key>frame</key><string>{{0,0},{20,14}}</string>"
                                           "<key>offset</key><string>{-4,4}</string><key>rotated</key><false/>"
                                           "<key>sourceColorRect</key><string>{{6,9},{20,14}}</string>"
                                           "<key>sourceSize</key><string>{40,40}</string></dict>",
                                           "t.png"));
    cache().addSpriteFramesWithFile("sheets/t.plist");
    Node* root = Node::create();
    Sprite* s = Sprite::createWithSpriteFrameName("t.png");
    // With the anchor in the bottom left corner the box covers x 0..40 and y 24..64. Pixel rows
    // count down from the top, so that is rows 0..39, and the coordinates inside the box are also
    // the pixel coordinates checked below.
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(0, 64 - 40);  // the 40 x 40 box at the frame's top left
    root->addChild(s);
    render(root);
    // The sprite reports the untrimmed size, not the 20 x 14 of the picture. In the points below,
    // 25 = 6 + 20 - 1 and 22 = 9 + 14 - 1 are the last covered column and row, and the four false
    // points lie just outside one side each.
    EXPECT_EQ(s->getContentSize(), Size(40, 40));
    // The trimmed part covers x 6..25 and y 9..22 of the box.
    for (auto [x, y, yellow] : std::vector<std::tuple<int, int, bool>>{{6, 9, true},
                                                                       {25, 22, true},
                                                                       {15, 15, true},
                                                                       {5, 9, false},
                                                                       {26, 15, false},
                                                                       {15, 8, false},
                                                                       {15, 23, false}})
        EXPECT_EQ(near(px(x, y), rgb(255, 255, 0)), yellow) << x << "," << y << " is " << str(px(x, y));
}

TEST_F(SheetTest, AliasesNameTheSameFrameAndGoWithTheSheet) {
    writeText("sheets/a.plist",
              sheetPlist(3, "<key>f.png</key><dict><key>textureRect</key><string>{{0,0},{8,8}}</string>"
                            "<key>aliases</key><array><string>g.png</string><string>h.png</string></array></dict>"));
    cache().addSpriteFramesWithFile("sheets/a.plist");
    // Compares pointers: an alias leads to the very same frame object, not to an equal copy.
    EXPECT_EQ(cache().findSpriteFrame("g.png"), cache().findSpriteFrame("f.png"));
    EXPECT_EQ(cache().findSpriteFrame("h.png"), cache().findSpriteFrame("f.png"));
    cache().removeSpriteFramesFromFile("sheets/a.plist");
    EXPECT_EQ(cache().findSpriteFrame("g.png"), nullptr);
    // An empty cache shows that the frame's own name and both aliases went with the sheet,
    // including h.png, which is not looked up again.
    EXPECT_EQ(cache().size(), 0u);
}

TEST_F(SheetTest, CacheRules) {
    writeText("sheets/a.plist",
              sheetPlist(2, "<key>f.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                            "<key>g.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>"));
    // Captures from before the first load, so the check further down covers loading, loading twice
    // and removing an unknown sheet: none of them may log.
    LogCapture logs;
    cache().addSpriteFramesWithFile("sheets/a.plist");
    SpriteFrame* first = cache().findSpriteFrame("f.png");
    cache().addSpriteFramesWithFile("sheets/a.plist");  // twice: harmless, same frames
    EXPECT_EQ(cache().findSpriteFrame("f.png"), first);
    EXPECT_EQ(cache().size(), 2u);
    cache().removeSpriteFramesFromFile("sheets/other.plist");  // not loaded: nothing happens
    EXPECT_EQ(cache().size(), 2u);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();

    // A sprite keeps drawing a frame whose sheet was removed (and its texture dropped).
    RefPtr<Node> root = Node::create();
    // The root is held by a RefPtr because the autorelease pool is emptied before it is rendered;
    // the sprite lives on as its child.
    Sprite* s = Sprite::createWithSpriteFrameName("g.png");
    s->setPosition(32, 32);
    root->addChild(s);
    // The sheet goes first, then the textures, then the pool with its pending references. After
    // that, what the sprite itself holds has to be enough to draw it.
    cache().removeSpriteFramesFromFile("sheets/a.plist");
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(cache().findSpriteFrame("g.png"), nullptr);
    render(root);
    // The frame g.png covers texels x 8..15 and y 0..7, so its middle is texel (12, 4) with red 12
    // * 4 = 48 and green 4 * 4 = 16. The tolerance of 4 allows for one texel of difference in
    // sampling.
    EXPECT_TRUE(near(px(32, 32), Color4B(8 * 4 + 4 * 4, 4 * 4, 0, 255), 4)) << str(px(32, 32));

    // Loading the sheet again works.
    cache().addSpriteFramesWithFile("sheets/a.plist");
    EXPECT_NE(cache().findSpriteFrame("g.png"), nullptr);
}

TEST_F(SheetTest, BadFramesAreLoggedAndSkipped) {
    // One good frame and four bad ones. shape.png lacks the inner braces and text.png has a letter
    // for a number. outside.png ends at 60 + 8 = 68, beyond the 64 pixel texture. turned.png would
    // fit unrotated, since 50 + 8 = 58, but a rotated frame takes up its width downwards, and 50 +
    // 20 = 70 is too far.
    writeText("sheets/bad.plist",
              sheetPlist(2, "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                            "<key>shape.png</key><dict><key>frame</key><string>{0,0,8,8}</string></dict>"
                            "<key>text.png</key><dict><key>frame</key><string>{{0,0},{8,x}}</string></dict>"
                            "<key>outside.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>"
                            "<key>turned.png</key><dict><key>frame</key><string>{{0,50},{20,8}}</string>"
                            "<key>rotated</key><true/></dict>"));
    LogCapture logs;
    cache().addSpriteFramesWithFile("sheets/bad.plist");
    // A bad frame costs only itself; the rest of the sheet still loads.
    EXPECT_NE(cache().findSpriteFrame("ok.png"), nullptr);
    for (const char* name : {"shape.png", "text.png", "outside.png", "turned.png"}) {
        EXPECT_EQ(cache().findSpriteFrame(name), nullptr) << name;
        // The log line has to give both the sheet and the frame, so that whoever made the sheet
        // can find the entry.
        EXPECT_TRUE(logs.contains(std::string("sheets/bad.plist: frame \"") + name + "\"")) << name;
    }
}

TEST_F(SheetTest, MissingSheetTextureAndFrameAreLoggedWithTheirNames) {
    LogCapture logs;
    cache().addSpriteFramesWithFile("sheets/none.plist");
    EXPECT_TRUE(logs.contains("no sprite sheet \"sheets/none.plist\""));
    writeText("sheets/lost.plist",
              sheetPlist(2, "<key>f.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>", "lost.png"));
    // The sheet itself can be read here, but its texture is not there, so its frame is not
    // registered either. The log gives the resolved path "sheets/lost.png", not the bare name from
    // the metadata.
    cache().addSpriteFramesWithFile("sheets/lost.plist");
    EXPECT_TRUE(logs.contains("no texture \"sheets/lost.png\""));
    EXPECT_EQ(cache().getSpriteFrameByName("f.png"), nullptr);
    EXPECT_TRUE(logs.contains("no sprite frame \"f.png\""));
}

TEST_F(SheetTest, MissingPictureDrawsPlaceholderAndLogsOnce) {
    LogCapture logs;
    Node* root = Node::create();
    // Two sprites ask for the same missing name. Both have to draw the placeholder, at x 16 and x
    // 48, but the name is logged a single time.
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("nowhere.png");
        EXPECT_TRUE(s->isPlaceholder());
        s->setPosition(16 + 32 * i, 32);
        root->addChild(s);
    }
    // A sprite made straight from a file gets the same treatment. It is not added to the scene, so
    // only its flag and its log line are checked.
    Sprite* f = Sprite::create("nofile.png");
    EXPECT_TRUE(f->isPlaceholder());
    render(root);
    // Magenta is the placeholder's colour. It is not used by the pictures of these tests, so it
    // cannot be mistaken for real content.
    EXPECT_TRUE(near(px(16, 32), rgb(255, 0, 255)));
    EXPECT_TRUE(near(px(48, 32), rgb(255, 0, 255)));
    EXPECT_EQ(logs.count("missing picture \"nowhere.png\""), 1u);
    EXPECT_EQ(logs.count("missing picture \"nofile.png\""), 1u);
}

TEST_F(SheetTest, TextureFromTheTwoArgumentForm) {
    writePNG("other/pic.png", 16, 16, [](int, int) { return rgb(0, 0, 255); });
    // The metadata names a picture that is not written, so the frame can only get its texture from
    // the second argument.
    writeText(
        "sheets/b.plist",
        sheetPlist(2, "<key>b.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>", "ignored.png"));
    cache().addSpriteFramesWithFile("sheets/b.plist", "other/pic.png");
    SpriteFrame* f = cache().findSpriteFrame("b.png");
    ASSERT_NE(f, nullptr);
    // The second argument is used as a path of its own and is not resolved against the sheet's
    // directory: the key is "other/pic.png", without "sheets/" in front.
    EXPECT_EQ(f->getTexture(), TextureCache::getInstance().getTextureForKey("other/pic.png"));
}

}  // namespace
