/*
 * Tests reading and writing XML property lists with engine::PropertyList. Small builders wrap a
 * body in the standard header, and the tests compare the parsed Value tree, or the log line left
 * by a refused document, with literal expectations. richValue() supplies one tree for both the
 * write-then-parse round trip and the exchange with other tools. That exchange runs python3 and
 * plistutil through the shell inside a TempDir, so both programs must be installed for it to pass.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ValuePrint.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"

using engine::LogCapture;
using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing_io::TempDir;

namespace {

// Exactly two lines, each ended by a newline. The line numbers expected further down count on
// this, so adding a line here shifts them.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

std::string plist(const std::string& body) {
    return std::string(kHead) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Builds depth arrays inside one another, all on one line: nested(2) is two opening tags followed
// by two closing ones, so the innermost array is empty.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

TEST(PropertyList, ReadsEveryTypeAsDocumented) {
    Value v = PropertyList::parse(plist(R"(<dict>
	<key>s</key><string>ねこ &amp; &lt;tag&gt; &quot;q&quot; &apos;a&apos; &#x263A;&#65;</string>
	<key>empty</key><string/>
	<key>empty2</key><string></string>
	<key>spaces</key><string>  kept  </string>
	<key>i</key><integer> -12 </integer>
	<key>plus</key><integer>+7</integer>
	<key>big</key><integer>3000000000</integer>
	<key>r</key><real>12.5</real>
	<key>e</key><real>-1.5E+3</real>
	<key>t</key><true/>
	<key>f</key><false/>
	<key>d</key><date>2024-03-05T12:00:00Z</date>
	<key>bytes</key><data>
		AAEC
		/w==
	</data>
	<key>nodata</key><data/>
	<key></key><string>empty key</string>
	<key>list</key><array><dict/><array/></array>
</dict>)"),
                                  "all.plist");
    ASSERT_EQ(v.getType(), Value::Type::MAP);
    // The named entities, a hexadecimal reference and a decimal one are all resolved; decimal 65
    // becomes A.
    EXPECT_EQ(v["s"].asString(), "ねこ & <tag> \"q\" 'a' \u263A"
                                 "A");
    EXPECT_EQ(v["empty"], Value(""));
    EXPECT_EQ(v["empty2"], Value(""));
    EXPECT_EQ(v["spaces"].asString(), "  kept  ");
    EXPECT_EQ(v["i"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(v["i"].asInt(), -12);
    EXPECT_EQ(v["plus"].asInt(), 7);
    // 3000000000 is above 2147483647, the largest 32-bit integer, so the value arrives as a
    // double. It is far below 2 to the 53rd power, so the double holds it exactly and plain
    // equality is enough.
    EXPECT_EQ(v["big"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(v["big"].asDouble(), 3000000000.0);
    EXPECT_EQ(v["r"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(v["r"].asDouble(), 12.5);
    EXPECT_EQ(v["e"].asDouble(), -1500.0);
    EXPECT_EQ(v["t"], Value(true));
    EXPECT_EQ(v["f"], Value(false));
    EXPECT_EQ(v["d"], Value("2024-03-05T12:00:00Z"));
    // Tabs and line breaks inside the data element are skipped. The length 4 is passed because the
    // first byte is zero, where a string built from the bare pointer would end.
    EXPECT_EQ(v["bytes"], Value(std::string("\x00\x01\x02\xff", 4)));
    EXPECT_EQ(v["nodata"], Value(""));
    EXPECT_EQ(v[""], Value("empty key"));
    EXPECT_EQ(v["list"].asValueVector().size(), 2u);
    EXPECT_EQ(v["list"].at(0).getType(), Value::Type::MAP);
}

TEST(PropertyList, PracticalVariantsAreAccepted) {
    // Older public id, comments in odd places, CDATA mixed with text, no declaration, CRLF.
    std::string text =
        "<!-- made by hand -->\r\n<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n<plist version=\"0.9\"><!-- c --><array>\r\n"
        "<string>a<![CDATA[<b>&amp;]]><!-- inside -->b\r\nc</string>\r\n<?pi skipped?>"
        "<string>k<!-- x --></string></array></plist>";
    Value v = PropertyList::parse(text, "odd.plist");
    ASSERT_EQ(v.getType(), Value::Type::VECTOR);
    // Traced in order: a, then the CDATA content taken literally with its entity left unresolved,
    // then nothing for the comment, then b and c with the CRLF between them turned into one line
    // feed.
    EXPECT_EQ(v.at(0).asString(), "a<b>&amp;b\nc");
    EXPECT_EQ(v.at(1).asString(), "k");
    // 512 levels is the deepest nesting accepted; the table of malformed input has 513 refused.
    EXPECT_EQ(PropertyList::parse(plist(nested(512)), "deep.plist").getType(), Value::Type::VECTOR);
}

TEST(PropertyList, MalformedInputGivesEmptyValueAndFileLine) {
    // log is a piece of the message, not the whole of it. Entries with a file name and line pin
    // the position as well; the rest match the wording alone.
    struct Case {
        std::string text;
        std::string log;
    };
    const Case cases[] = {
        {std::string(kHead) + "<plist version=\"1.0\">\n<dict>\n<key>a</key>\n<string>x</str",
         "bad.plist:6: XML error"},
        {"", "bad.plist:1: XML error"},
        {plist("<dict>\n<key>a</key>\n<string>&nbsp;</string>\n</dict>"), "bad.plist:6: unknown entity &nbsp;"},
        {plist("<array>\n<string>fish & chips</string>\n</array>"), "bad.plist:5: bare '&'"},
        {plist("<array><string>&#xD800;</string></array>"), "invalid character reference &#xD800;"},
        {plist("<array><string>&#x110000;</string></array>"), "invalid character reference"},
        // Found by fuzzing: a control character by reference made a key that could not be written back.
        {plist("<dict><key>a&#1;</key><string/></dict>"), "invalid character reference &#1;"},
        {plist("<array>\n<integer/>\n</array>"), "bad.plist:5: expected an integer, got \"\""},
        {plist("<array><integer>12abc</integer></array>"), "expected an integer, got \"12abc\""},
        {plist("<array><integer>99999999999999999999</integer></array>"), "integer out of range"},
        {plist("<array><real/></array>"), "expected a real"},
        {plist("<array><real>nan</real></array>"), "real out of range"},
        {plist("<array><real>1e999</real></array>"), "real out of range"},
        {plist("<array><real>1.5x</real></array>"), "expected a real, got \"1.5x\""},
        {plist("<array><date>2024-3-5</date></array>"), "expected a date"},
        {plist("<array><data>!!!!</data></array>"), "invalid base64"},
        {plist("<array><true>yes</true></array>"), "unexpected text in <true/>"},
        {plist("<dict/><dict/>"), "more than one value in <plist>"},
        {std::string(kHead) + "<plist version=\"1.0\"/>", "empty <plist>"},
        {plist("<array/>") + "<plist><array/></plist>", "more than one root element"},
        {plist("<array><foo/></array>"), "unknown element <foo>"},
        {plist("<dict>\n<key>lonely</key>\n</dict>"), "bad.plist:5: key \"lonely\" has no value"},
        {plist("<dict><string>no key</string></dict>"), "expected <key> in <dict>, got <string>"},
        {plist("<dict>stray</dict>"), "unexpected text in <dict>"},
        {plist("<string>scalar root</string>"), "root is <string>, expected <dict> or <array>"},
        {"<nope><array/></nope>", "root element is <nope>, expected <plist>"},
        {plist("<array><string>\xff\xfe</string></array>"), "invalid UTF-8"},
        {plist("<array><string>\xc0\xaf</string></array>"), "invalid UTF-8"},  // overlong '/'
        {plist("<array><string>bell\x07</string></array>"), "control character U+0007"},
        {plist("<array><string>a<b/></string></array>"), "unexpected <b> inside <string>"},
        {plist(nested(513)), "nesting deeper than 512"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        LogCapture logs;
        EXPECT_TRUE(PropertyList::parse(c.text, "bad.plist").isNull());
        // One fault gives one message, with no follow-up errors. The check must stop the test on
        // failure because the next line reads the first entry.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.log), std::string::npos) << logs.lines()[0];
    }
}

TEST(PropertyList, WrongRootTypeGivesEmptyContainer) {
    LogCapture logs;
    EXPECT_TRUE(PropertyList::readMap(plist("<array><string>x</string></array>"), "list.plist").empty());
    EXPECT_TRUE(logs.contains("list.plist:1: expected a <dict> root, got <array>"));
    EXPECT_TRUE(PropertyList::readVector(plist("<dict/>"), "map.plist").empty());
    EXPECT_TRUE(logs.contains("map.plist:1: expected an <array> root, got <dict>"));
}

// The peer test spells out parts of this tree in its expected JSON and in its expected text, so a
// change here must be repeated there.
Value richValue() {
    ValueVector deep;
    // One array around the string, then 40 more around that, so bottom lies 41 arrays deep.
    Value inner(ValueVector{Value("bottom")});
    for (int i = 0; i < 40; ++i) inner = Value(ValueVector{inner});
    // The text mixes a CRLF, a tab and characters that need escaping. The binary string contains a
    // zero byte, which XML text cannot hold in any form, so it cannot go into a string element.
    return Value(ValueMap{
        {"text", Value("ねこ & <b> \"q\" 'a'\nline2\r\nline3\ttab")},
        {"empty", Value("")},
        {"int", Value(-42)},
        {"real", Value(0.1)},
        {"float", Value(0.5f)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"binary", Value(std::string("\x00\x01\xff\x7f", 4))},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueMap{}), Value(ValueVector{})})},
        {"deep", inner},
        {"キー", Value("non-ASCII key")},
    });
}

TEST(PropertyList, WriteReadsBackTheSameValue) {
    Value v = richValue();
    std::string text = PropertyList::write(v);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(PropertyList::parse(text, "rt.plist"), v) << text;
    EXPECT_EQ(PropertyList::write(PropertyList::parse(text, "rt.plist")), text);  // stable, keys sorted
    EXPECT_NE(text.find("<data>"), std::string::npos);                            // the binary string
}

TEST(PropertyList, UnwritableValuesAreRefusedWithTheirPath) {
    LogCapture logs;
    // Paths name map keys and zero-based positions: the null is the second element of the list
    // under a, hence a[1]. One bad leaf is enough to refuse the whole tree.
    EXPECT_EQ(PropertyList::write(Value(ValueMap{{"a", Value(ValueVector{Value(1), Value()})}})), "");
    EXPECT_TRUE(logs.contains("null value at a[1]"));
    // The division gives infinity, which parse() would refuse as well: 1e999 is out of range
    // there.
    EXPECT_EQ(PropertyList::write(Value(ValueMap{{"r", Value(1.0 / 0.0)}})), "");
    EXPECT_TRUE(logs.contains("non-finite real at r"));
    EXPECT_EQ(PropertyList::write(Value("scalar")), "");
}

// Files written by other tools read the same.
class PropertyListPeers : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets a folder of its own, removed
    // when the fixture is destroyed.
    TempDir dir;
};

TEST_F(PropertyListPeers, PythonPlistlibFilesRead) {
    std::string script = dir.write("make.py", R"(
import plistlib, sys, datetime
deep = 'bottom'
for i in range(100):
    deep = [deep]
value = {
    'text': 'ねこ & <b> "q" \'a\'\nline2',
    'empty': '',
    'int': -42, 'big': 2**40, 'real': 0.1, 'yes': True, 'no': False,
    'when': datetime.datetime(2024, 3, 5, 12, 0, 0),
    'bytes': b'\x00\x01\xff',
    'list': [1, 'two', {}, []],
    'deep': deep,
    'キー': 'non-ASCII key',
}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(value, f)
)");
    ASSERT_EQ(testing_io::run("python3 " + script + " " + dir.file("py.plist")), 0);
    Value v = PropertyList::parse(dir.read("py.plist"), "py.plist");
    ASSERT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v["text"].asString(), "ねこ & <b> \"q\" 'a'\nline2");
    EXPECT_EQ(v["empty"], Value(""));
    EXPECT_EQ(v["int"].asInt(), -42);
    EXPECT_EQ(v["big"].asDouble(), 1099511627776.0);
    EXPECT_EQ(v["real"].asDouble(), 0.1);
    EXPECT_EQ(v["yes"], Value(true));
    EXPECT_EQ(v["no"], Value(false));
    EXPECT_EQ(v["when"], Value("2024-03-05T12:00:00Z"));
    EXPECT_EQ(v["bytes"], Value(std::string("\x00\x01\xff", 3)));
    EXPECT_EQ(v["list"], Value(ValueVector{Value(1), Value("two"), Value(ValueMap{}), Value(ValueVector{})}));
    // Follows pointers down instead of copying subtrees. The 100 steps match range(100) in the
    // script; one more would index into the string itself.
    const Value* d = &v["deep"];
    for (int i = 0; i < 100; ++i) d = &d->at(0);
    EXPECT_EQ(*d, Value("bottom"));
    EXPECT_EQ(v["キー"], Value("non-ASCII key"));

    // A truncated copy of the same file is an error, not a partial value.
    std::string text = dir.read("py.plist");
    LogCapture logs;
    EXPECT_TRUE(PropertyList::parse(text.substr(0, text.size() / 2), "py-cut.plist").isNull());
    EXPECT_TRUE(logs.contains("py-cut.plist:"));
}

TEST_F(PropertyListPeers, OurFilesReadTheSameInPlistlibAndThroughPlistutil) {
    Value v = richValue();
    std::string ours = dir.write("ours.plist", PropertyList::write(v));
    // plistlib reads our file and prints a canonical form of it.
    std::string script = dir.write("read.py", R"(
import plistlib, sys, json
v = plistlib.load(open(sys.argv[1], 'rb'))
def canon(x):
    if isinstance(x, bytes): return {'bytes': list(x)}
    if isinstance(x, dict): return {k: canon(x[k]) for k in sorted(x)}
    if isinstance(x, list): return [canon(e) for e in x]
    return x
open(sys.argv[2], 'w').write(json.dumps([canon(v['text']), v['int'], v['real'], v['float'], v['yes'],
    canon(v['binary']), canon(v['list']), v['キー']], ensure_ascii=True))
)");
    ASSERT_EQ(testing_io::run("python3 " + script + " " + ours + " " + dir.file("canon.json")), 0);
    // The script gives bytes as a dictionary holding a list of numbers, since JSON has no bytes,
    // and escapes non-ASCII characters. The CRLF arrives intact, so write() stores the carriage
    // return in a form that survives XML's line end rule.
    EXPECT_EQ(
        dir.read("canon.json"),
        R"(["\u306d\u3053 & <b> \"q\" 'a'\nline2\r\nline3\ttab", -42, 0.1, 0.5, true, {"bytes": [0, 1, 255, 127]}, [1, "two", {}, []], "non-ASCII key"])");

    // plistutil converts ours to binary and back to XML in its own style; it must read the same.
    ASSERT_EQ(testing_io::run("plistutil -i " + ours + " -o " + dir.file("b.bplist") + " -f bin"), 0);
    ASSERT_EQ(testing_io::run("plistutil -i " + dir.file("b.bplist") + " -o " + dir.file("theirs.plist") + " -f xml"),
              0);
    std::string theirs = dir.read("theirs.plist");
    // Differing text shows that the file really came from another writer; otherwise the comparison
    // below would only repeat the round trip test.
    ASSERT_NE(theirs, dir.read("ours.plist"));
    // plistutil writes a carriage return as it is, which XML reads as a line end.
    Value expected = v;
    // The one entry that changes: the CRLF after line2 is expected back as a bare line feed.
    expected.asValueMap()["text"] = Value("ねこ & <b> \"q\" 'a'\nline2\nline3\ttab");
    EXPECT_EQ(PropertyList::parse(theirs, "theirs.plist"), expected);
}

}  // namespace
