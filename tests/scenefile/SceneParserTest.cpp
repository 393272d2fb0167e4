// The text layer: what the parser accepts, what it refuses (with the line), and writing back.
#include <gtest/gtest.h>

#include "engine/scenefile/SceneParser.h"
#include "engine/scenefile/SceneWriter.h"

using namespace engine;

namespace {

// Turns spaces into underscores, because googletest takes no spaces in the name of a parameterised
// test.
std::string caseName(std::string n) {
    for (char& c : n)
        if (c == ' ') c = '_';
    return n;
}

TEST(SceneParser, ReadsEntriesBlocksAndValues) {
    auto r = SceneParser::parse(
        "\xEF\xBB\xBF# comment\r\n"
        "key = 1, -2.5, 1e2, 50%, word, owner.name, \"t\\\"x\\\\\\n\\t\\u{3042}\" from topLeft ease sineOut\r"
        "Sprite s { a = 1; b = \"\xE3\x81\x82\" }   # trailing comment\n"
        "timeline \"Default Timeline\" {\n  track s opacity { 0 = 1\n 0.5=2 }\n}\n");
    ASSERT_TRUE(r.ok) << r.errorLine << ": " << r.error;
    // Entries and blocks are kept in separate lists, so the root has one entry here although two
    // blocks follow it.
    ASSERT_EQ(r.root.entries.size(), 1u);
    const SceneEntry& e = r.root.entries[0];
    EXPECT_EQ(e.line, 2);
    ASSERT_EQ(e.values.size(), 7u);
    EXPECT_EQ(e.values[0].number, 1);
    EXPECT_EQ(e.values[1].number, -2.5);
    EXPECT_EQ(e.values[2].number, 100);
    EXPECT_EQ(e.values[3].kind, SceneToken::Kind::Percent);
    // A percentage keeps the number as written, 50 and not 0.5; its kind is what tells it from a
    // plain number.
    EXPECT_EQ(e.values[3].number, 50);
    EXPECT_EQ(e.values[4].kind, SceneToken::Kind::Word);
    EXPECT_EQ(e.values[5].text, "owner.name");
    EXPECT_EQ(e.values[6].kind, SceneToken::Kind::String);
    EXPECT_EQ(e.values[6].text, "t\"x\\\n\t\xE3\x81\x82");
    ASSERT_EQ(e.options.size(), 2u);
    EXPECT_EQ(e.option("from")->text, "topLeft");
    EXPECT_EQ(e.option("ease")->text, "sineOut");

    ASSERT_EQ(r.root.blocks.size(), 2u);
    const SceneBlock& s = r.root.blocks[0];
    EXPECT_EQ(s.line, 3);
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[1].values[0].text, "\xE3\x81\x82");
    const SceneBlock& t = r.root.blocks[1];
    // The block's kind is header[0] and its name follows. The quotes let the name contain a space
    // and are not part of the text.
    EXPECT_EQ(t.header[1].text, "Default Timeline");
    ASSERT_EQ(t.blocks.size(), 1u);
    ASSERT_EQ(t.blocks[0].entries.size(), 2u);
    EXPECT_EQ(t.blocks[0].entries[1].line, 6);
    EXPECT_EQ(t.blocks[0].entries[1].key.number, 0.5);
}

struct SyntaxError {
    const char* name;
    // A std::string and not a C string, because one case contains a NUL byte.
    std::string text;
    int line;
    std::string message;
};

class SceneParserErrorTest : public ::testing::TestWithParam<SyntaxError> {};

TEST_P(SceneParserErrorTest, StopsWithTheLine) {
    const SyntaxError& c = GetParam();
    auto r = SceneParser::parse(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorLine, c.line) << r.error;
    // The message is matched in part, so a case can quote just the telling words.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneParserErrorTest,
    ::testing::Values(
        SyntaxError{"missing value", "a = 1\nb =\n", 2, "expected a value after \"=\""},
        SyntaxError{"trailing comma", "a = 1,\n", 1, "expected a value after \",\""},
        SyntaxError{"unclosed block", "A {\n B {\n }\n", 4, "missing \"}\" for the block opened at line 1"},
        SyntaxError{"stray brace", "a = 1\n}\n", 2, "\"}\" without a block to close"},
        SyntaxError{"header without brace", "Sprite s\n", 1, "expected \"{\" to open the block \"Sprite\""},
        SyntaxError{"word alone", "Sprite\n", 1, "expected \"=\" or \"{\" after \"Sprite\""},
        SyntaxError{"unterminated string", "a = \"abc\nb = 1\n", 1, "unterminated string"},
        SyntaxError{"bad escape", "a = \"\\q\"\n", 1, "unknown escape \"\\q\""},
        SyntaxError{"bad unicode escape", "a = \"\\u{110000}\"\n", 1, "is not a character"},
        SyntaxError{"unit on a number", "a = 12px\n", 1, "bad number"},
        SyntaxError{"option without value", "a = 1 ease\n", 1, "expected a value for the option \"ease\""},
        SyntaxError{"option name a number", "a = 1 2\n", 1, "expected \",\" or an option name"},
        SyntaxError{"junk after brace", "A { } x\n", 1, "expected the end of the line after \"}\""},
        SyntaxError{"stray character", "a = 1 @\n", 1, "unexpected character \"@\""},
        SyntaxError{"text outside quotes", "a = \xC3\xA9\n", 1, "text belongs in quotes"},
        SyntaxError{"bad utf8 on line 3", "a = 1\r\nb = 2\rc = \"\xFF\"\n", 3, "not UTF-8"},
        SyntaxError{"overlong utf8", "a = \"\xC0\xAF\"\n", 1, "not UTF-8"},
        SyntaxError{"nul byte", std::string("a = 1\nb = \"x\0y\"\n", 13), 2, "NUL"},
        SyntaxError{"too deep",
                    std::string(70, '\0').replace(0, 70,
                                                  [] {
                                                      std::string s;
                                                      for (int i = 0; i < 70; ++i) s += "A {\n";
                                                      return s;
                                                  }()),
                    65, "nested deeper than 64"}),
    [](const auto& p) { return caseName(p.param.name); });

// \u{...} takes hex digits in either case, one to six of them.
TEST(SceneParser, UnicodeEscapesInEitherCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"\\u{e9}", "\xC3\xA9"},
        {"\\u{E9}", "\xC3\xA9"},
        {"\\u{00Ab}", "\xC2\xAB"},
        {"\\u{1F600}", "\xF0\x9F\x98\x80"},
        {"\\u{10FFFF}", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [escape, utf8] : cases) {
        auto r = SceneParser::parse(std::string("a = \"") + escape + "\"\n");
        ASSERT_TRUE(r.ok) << escape << ": " << r.error;
        // Using at() makes an empty list throw and fail the test, where plain indexing would read
        // out of bounds.
        EXPECT_EQ(r.root.entries.at(0).values.at(0).text, utf8) << escape;
    }
}

TEST(SceneWriter, EscapesWhatNeedsItAndReadsBackEqual) {
    auto r = SceneParser::parse(
        "Label l {\n text = \"q\\\"b\\\\n\\n\\t\\u{1}\xE3\x81\x82\"\n n = -0.5, 50%, 1e-3 ease in\n}\n");
    ASSERT_TRUE(r.ok) << r.error;
    std::string text = SceneWriter::write(r.root);
    EXPECT_EQ(text,
              "Label l {\n    text = \"q\\\"b\\\\n\\n\\t\\u{1}\xE3\x81\x82\"\n    n = -0.5, 50%, 1e-3 ease in\n}\n");
    auto back = SceneParser::parse(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_TRUE(back.root == r.root);
}

}  // namespace
