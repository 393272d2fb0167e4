// Bitmap-font labels: letters where the font says (offsets, advance, kerning, wrap, alignment,
// line height), letters by character index, and malformed fonts giving an empty label.
#include "engine/render/Label.h"
#include "RenderFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace testing_render;

namespace {

// Checks bitmap-font labels against a small font whose numbers are simple enough to work out by
// hand. The fixture writes the font text and its page picture into the temporary folder, make()
// builds a label from them, and the tests compare letter positions, texture rectangles and drawn
// pixels with values derived from the font lines below. The parameterised suites run one test body
// over a table: layout cases use the good font, bad-font cases overwrite a second file and look
// for a log line. Changing a number in this font shifts the expected values throughout.
const char* kFont = "info face=\"Test\" size=20 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                    "padding=0,0,0,0 spacing=1,1\r\n"
                    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
                    "page id=0 file=\"f.png\"\r\n"
                    "chars count=5\r\n"
                    "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\r\n"
                    "char id=66 x=8 y=0 width=6 height=12 xoffset=0 yoffset=4 xadvance=8 page=0 chnl=15\r\n"
                    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\r\n"
                    "char id=86 x=16 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\r\n"
                    "char id=12354 x=24 y=0 width=10 height=10 xoffset=0 yoffset=0 xadvance=12 page=0 chnl=15\r\n"
                    "kernings count=1\r\n"
                    "kerning first=65 second=86 amount=-3\r\n";

class LabelTest : public RenderTest {
protected:
    // The base SetUp has to run first, because it creates the folder that both writes go into.
    void SetUp() override {
        RenderTest::SetUp();
        // Each glyph rectangle of the font gets its own colour, so a drawn pixel tells which glyph
        // it came from: A is red at x 0..7, B green at 8..13, V blue at 16..23 and the kana white
        // at 24..33. Glyphs 10 high stop at row 9, while B runs down to row 11. The rest is
        // transparent, so a rectangle that is off by a pixel picks up nothing there.
        writePNG("fonts/f.png", 64, 64, [](int x, int y) {
            if (y >= 12) return Color4B(0, 0, 0, 0);
            if (x < 8) return y < 10 ? rgb(255, 0, 0) : Color4B(0, 0, 0, 0);
            if (x < 14) return rgb(0, 255, 0);
            if (x < 16) return Color4B(0, 0, 0, 0);
            if (x < 24) return y < 10 ? rgb(0, 0, 255) : Color4B(0, 0, 0, 0);
            if (x < 34) return y < 10 ? rgb(255, 255, 255) : Color4B(0, 0, 0, 0);
            return Color4B(0, 0, 0, 0);
        });
        writeText("fonts/t.fnt", kFont);
    }
    // A maxWidth of 0 sets no wrap limit, and the cast drops a fraction. The font check fails the
    // calling test without stopping it, so a broken font shows up here before the position checks.
    Label* make(const std::string& text, float maxWidth = 0, TextHAlignment a = TextHAlignment::LEFT) {
        Label* l = Label::createWithBMFont("fonts/t.fnt", text, a, static_cast<int>(maxWidth));
        EXPECT_NE(l->getFont(), nullptr);
        return l;
    }
};

// The label's y runs upward while font offsets run down from the line's top, so y = content height
// - line top - yoffset - height / 2, and x = pen + xoffset + width / 2. For A at the start of a
// single line that gives x = 0 + 1 + 4 = 5 and y = 20 - 0 - 2 - 5 = 13.
struct Placement {
    int index;
    float x, y;  // expected centre in the label's space
};

// Indexes count characters of the text, line breaks included: in "A\r\nB" the B is letter 3. A
// lineHeight of 0 leaves the font's own 20 in place.
struct LayoutCase {
    const char* name;
    std::string text;
    float maxWidth;
    TextHAlignment align;
    float lineHeight;
    Size content;
    std::vector<Placement> letters;
    std::vector<int> noSprite;  // indexes that have no letter sprite
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; a failure then prints the case name instead of a dump of bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LabelLayoutTest : public LabelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LabelLayoutTest, LettersSitWhereTheFontSays) {
    const LayoutCase& c = GetParam();
    Label* l = make(c.text, c.maxWidth, c.align);
    // Set after the label already has its letters, so this also covers laying them out again. At
    // 30, "A\nB" grows to 60 high and B lands at 60 - 30 - 4 - 6 = 20.
    if (c.lineHeight > 0) l->setLineHeight(c.lineHeight);
    // The width is the widest line's sum of advances and kerning: "AV" gives 10 - 3 + 9 = 16. A
    // space at which a line wraps is not counted, so "AB AB" within 20 is 18 wide, not 23.
    EXPECT_EQ(l->getContentSize(), c.content);
    for (const auto& p : c.letters) {
        Sprite* s = l->getLetter(p.index);
        // An assertion rather than an expectation, since the next line dereferences the sprite.
        ASSERT_NE(s, nullptr) << "letter " << p.index;
        EXPECT_EQ(s->getPosition(), Vec2(p.x, p.y)) << "letter " << p.index;
    }
    // Line breaks and characters the font lacks keep their index but have no sprite. The letters
    // after them are therefore not renumbered: in "AZA" the second A is still letter 2, at 10 + 1
    // + 4 = 15.
    for (int i : c.noSprite) EXPECT_EQ(l->getLetter(i), nullptr) << "letter " << i;
}

// Font: A 8x10 at offset (1,2) advance 10; B 6x12 at (0,4) advance 8; V 8x10 at (0,2) advance
// 9, kerning A->V -3; space advance 5; "あ" 10x10 advance 12; line height 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelLayoutTest,
    ::testing::Values(
        LayoutCase{
            "offsets and advance", "AB", 0, TextHAlignment::LEFT, 0, Size(18, 20), {{0, 5, 13}, {1, 13, 10}}, {}},
        LayoutCase{"kerning", "AV", 0, TextHAlignment::LEFT, 0, Size(16, 20), {{0, 5, 13}, {1, 11, 13}}, {}},
        LayoutCase{"line break has no sprite",
                   "A\nB",
                   0,
                   TextHAlignment::LEFT,
                   0,
                   Size(10, 40),
                   {{0, 5, 33}, {2, 3, 10}},
                   {1}},
        LayoutCase{"carriage return is skipped",
                   "A\r\nB",
                   0,
                   TextHAlignment::LEFT,
                   0,
                   Size(10, 40),
                   {{0, 5, 33}, {3, 3, 10}},
                   {1, 2}},
        LayoutCase{"space is a blank letter", "A B", 0, TextHAlignment::LEFT, 0, Size(23, 20), {{2, 18, 10}}, {}},
        LayoutCase{
            "word wrap", "AB AB", 20, TextHAlignment::LEFT, 0, Size(18, 40), {{0, 5, 33}, {3, 5, 13}, {4, 13, 10}}, {}},
        LayoutCase{"character wrap without spaces",
                   "ああああ",
                   25,
                   TextHAlignment::LEFT,
                   0,
                   Size(24, 40),
                   {{0, 5, 35}, {1, 17, 35}, {2, 5, 15}, {3, 17, 15}},
                   {}},
        LayoutCase{
            "centre alignment", "A\nAB", 0, TextHAlignment::CENTER, 0, Size(18, 40), {{0, 9, 33}, {2, 5, 13}}, {}},
        LayoutCase{
            "right alignment", "A\nAB", 0, TextHAlignment::RIGHT, 0, Size(18, 40), {{0, 13, 33}, {2, 5, 13}}, {}},
        LayoutCase{"line height", "A\nB", 0, TextHAlignment::LEFT, 30, Size(10, 60), {{0, 5, 53}, {2, 3, 20}}, {}},
        LayoutCase{"missing glyph takes no room",
                   "AZA",
                   0,
                   TextHAlignment::LEFT,
                   0,
                   Size(20, 20),
                   {{0, 5, 13}, {2, 15, 13}},
                   {1}}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "word wrap"
        // becomes "word_wrap". Names must stay unique after this replacement too, so two cases may
        // not differ in punctuation alone.
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LabelTest, LettersAreIndexedByCharacterNotByte) {
    Label* l = make("あA\nB");
    // The kana takes three bytes in UTF-8 and the other three characters one each: 6 bytes, but 4
    // characters.
    EXPECT_EQ(l->getString().size(), 6u);
    EXPECT_EQ(l->getStringLength(), 4);
    EXPECT_EQ(l->getStringNumLines(), 2);
    ASSERT_NE(l->getLetter(1), nullptr);
    EXPECT_EQ(l->getLetter(1)->getTextureRect(), Rect(0, 0, 8, 10));  // the A glyph
    // Index 2 is the line break, 4 is one past the last character and -1 lies before the first;
    // all three give null rather than a neighbouring letter.
    EXPECT_EQ(l->getLetter(2), nullptr);
    EXPECT_EQ(l->getLetter(4), nullptr);
    EXPECT_EQ(l->getLetter(-1), nullptr);
}

TEST_F(LabelTest, DrawsGlyphPixelsAndEachLetterFadesOnItsOwn) {
    Node* root = Node::create();
    Label* l = make("AB");
    // With the anchor at the bottom left and no position set, label units match frame pixels
    // counted from the lower left corner.
    l->setAnchorPoint(Vec2::ZERO);
    root->addChild(l);
    render(root);
    // The label's 20-unit box sits at the frame's bottom: its top is pixel row 44.
    EXPECT_TRUE(near(px(4, 50), rgb(255, 0, 0))) << str(px(4, 50));    // A: x 1..8, rows 46..55
    EXPECT_TRUE(near(px(12, 54), rgb(0, 255, 0))) << str(px(12, 54));  // B: x 10..15, rows 48..59
    // Row 45 lies inside the label's box but above A, whose yoffset of 2 starts it at row 46, so
    // the background shows.
    EXPECT_TRUE(near(px(4, 45), rgb(0, 0, 0))) << str(px(4, 45));

    // Only A's own opacity changes. B is still drawn, which is why its pixel below turns black
    // through the colour product and not through fading.
    l->getLetter(0)->setOpacity(0);
    l->setColor(Color3B{255, 0, 0});  // B turns red through the cascade
    render(root);
    EXPECT_TRUE(near(px(4, 50), rgb(0, 0, 0))) << str(px(4, 50));
    EXPECT_TRUE(near(px(12, 54), rgb(0, 0, 0))) << str(px(12, 54));  // green x red = black
    // White is the neutral factor, so B gets its green back before the label's opacity is tested
    // by itself: 255 * 128 / 255 = 128.
    l->setColor(Color3B::WHITE);
    l->setOpacity(128);
    render(root);
    EXPECT_TRUE(near(px(12, 54), rgb(0, 128, 0), 2)) << str(px(12, 54));
}

TEST_F(LabelTest, SettingTheTextRebuildsLettersAndDropsTheirActions) {
    Label* l = make("AB");
    scene->addChild(l);
    // The test keeps its own reference, because setString drops the label's hold on the sprite and
    // the checks below still read it.
    RefPtr<Sprite> old = l->getLetter(0);
    old->runAction(FadeOut::create(1));
    EXPECT_EQ(old->getNumberOfRunningActions(), 1u);
    l->setString("BA");
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getNumberOfRunningActions(), 0u);
    // The first letter now shows the B rectangle of the font page, so the glyph was really
    // exchanged.
    EXPECT_EQ(l->getLetter(0)->getTextureRect(), Rect(8, 0, 6, 12));
}

TEST_F(LabelTest, FontSizeScalesLettersInsideTheLabel) {
    Label* l = make("AB");
    l->setBMFontSize(10);  // half the font's own size
    // The factor is 10 / 20 = 0.5, so 18 x 20 becomes 9 x 10 and B's centre moves from (13, 10) to
    // (6.5, 5). The scale sits on the letters; the label's own scale stays 1, free for callers to
    // use.
    EXPECT_EQ(l->getContentSize(), Size(9, 10));
    EXPECT_EQ(l->getLetter(1)->getPosition(), Vec2(6.5f, 5));
    EXPECT_FLOAT_EQ(l->getLetter(1)->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(l->getScale(), 1.0f);
}

TEST_F(LabelTest, DimensionsFixTheWidthAndWrap) {
    Label* l = make("AB AB");
    // A height of 0 leaves the height to the text. On one line the text needs 18 + 5 + 18 = 41,
    // more than 30, so it wraps into two lines and 40 units.
    l->setDimensions(30, 0);
    l->setAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(l->getContentSize(), Size(30, 40));
    // Letter 3 is the A that opens the second line. That line is 18 wide and centred in the fixed
    // 30, which shifts it by (30 - 18) / 2 = 6.
    EXPECT_EQ(l->getLetter(3)->getPosition(), Vec2(6 + 5, 13));
}

TEST_F(LabelTest, DimensionsHoldTheTextAtTheTopCentreOrBottom) {
    // One 20-unit line in a 60-unit box leaves 40 spare. At the top A's centre is 60 - 7 = 53;
    // centring lowers it by 20 to 33, and the bottom by 40 to 13.
    const std::pair<TextVAlignment, float> cases[] = {
        {TextVAlignment::TOP, 53}, {TextVAlignment::CENTER, 33}, {TextVAlignment::BOTTOM, 13}};
    for (auto [align, y] : cases) {
        SCOPED_TRACE(static_cast<int>(align));
        Label* l = make("A");
        l->setDimensions(30, 60);
        l->setVerticalAlignment(align);
        EXPECT_EQ(l->getContentSize(), Size(30, 60));
        EXPECT_EQ(l->getLetter(0)->getPosition(), Vec2(5, y));
    }
}

TEST_F(LabelTest, MissingGlyphIsLoggedOncePerCharacter) {
    LogCapture logs;
    make("AZZ");
    make("Z");
    // Three Zs in two labels give a single line, so the record of reported characters outlives one
    // label.
    EXPECT_EQ(logs.count("no glyph for U+005A \"Z\""), 1u);
    make("A\r\nB");  // a Windows line end lacks nothing
    EXPECT_FALSE(logs.contains("U+000D"));
}

// The logged field is a part of the expected message, not the whole line. Where it names a
// position, the number after the file name is the line of the font text, counted from 1, or 0 when
// the "common" line is absent altogether.
struct BadFont {
    const char* name;
    std::string text;
    const char* logged;
};

void PrintTo(const BadFont& c, std::ostream* os) { *os << c.name; }

class BadFontTest : public LabelTest, public ::testing::WithParamInterface<BadFont> {};

TEST_P(BadFontTest, GivesAnEmptyLabelAndAClearLogLine) {
    const BadFont& c = GetParam();
    writeText("fonts/bad.fnt", c.text);
    LogCapture logs;
    Label* l = Label::createWithBMFont("fonts/bad.fnt", "AB");
    // Even with an unusable font the caller gets a label object; what is missing is its font, its
    // letters and its size.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getFont(), nullptr);
    EXPECT_EQ(l->getLetter(0), nullptr);
    EXPECT_EQ(l->getContentSize(), Size::ZERO);
    EXPECT_TRUE(logs.contains(c.logged)) << c.name << ": " << (logs.lines().empty() ? "" : logs.lines().front());
    Node* root = Node::create();
    root->addChild(l);
    render(root);  // draws nothing, does not crash
}

const std::string kCommon = "common lineHeight=20 base=16\npage id=0 file=\"f.png\"\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFontTest,
    ::testing::Values(
        BadFont{"no common line", "page id=0 file=\"f.png\"\nchar id=65 x=0 y=0 width=8 height=10\n",
                "fonts/bad.fnt:0: no \"common\" line"},
        BadFont{"line height zero", "common lineHeight=0 base=16\n", "fonts/bad.fnt:1: common: lineHeight=0"},
        BadFont{"not a number", kCommon + "char id=65 x=abc y=0 width=8 height=10\n", "fonts/bad.fnt:3: char: x=abc"},
        BadFont{"number too large", kCommon + "char id=65 x=99999999999 y=0 width=8 height=10\n",
                "fonts/bad.fnt:3: char: x="},
        BadFont{"unterminated string", "common lineHeight=20\npage id=0 file=\"f.png\n",
                "fonts/bad.fnt:2: unterminated"},
        BadFont{"key without value", kCommon + "char id=65 x\n", "fonts/bad.fnt:3: expected key=value"},
        BadFont{"page without file", "common lineHeight=20\npage id=0\n", "fonts/bad.fnt:2: page 0 has no file"},
        BadFont{"page twice", kCommon + "page id=0 file=\"g.png\"\n", "fonts/bad.fnt:3: page 0 is given twice"},
        BadFont{"glyph on an unlisted page", kCommon + "char id=65 x=0 y=0 width=8 height=10 page=1\n", "page 1"},
        BadFont{"glyph outside its page", kCommon + "char id=65 x=60 y=0 width=8 height=10\n",
                "glyph U+0041 (60,0 8x10) lies outside page 0"},
        BadFont{"page picture missing", "common lineHeight=20\npage id=0 file=\"none.png\"\n",
                "picture \"fonts/none.png\""},
        BadFont{"empty file", "", "no \"common\" line"}),
    [](const ::testing::TestParamInfo<BadFont>& p) {
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LabelTest, MissingFontFileGivesAnEmptyLabel) {
    LogCapture logs;
    Label* l = Label::createWithBMFont("fonts/none.fnt", "AB");
    EXPECT_EQ(l->getFont(), nullptr);
    // The text is kept although there is no font to lay it out with, which lets the switch below
    // create letters without setting the string again.
    EXPECT_EQ(l->getStringLength(), 2);
    EXPECT_TRUE(logs.contains("fonts/none.fnt"));
    // Switching to a good font brings the letters.
    EXPECT_TRUE(l->setBMFontFilePath("fonts/t.fnt"));
    EXPECT_NE(l->getLetter(0), nullptr);
}

}  // namespace
