/*
 * Pins down the edges of Json: reads of the wrong type, rejected texts, the exact form of dump,
 * and values that outlive their parent. Parsing reports failure through a null value and a filled
 * error string, while accessors fall back to zero, false or empty. Most tests build their input
 * with parseOk, which also checks that no error was reported.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/io/Json.h"

using engine::Json;

namespace {

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value; after a
// failed parse the test goes on with whatever parse returned.
Json parseOk(const std::string& text) {
    std::string err;
    Json j = Json::parse(text, err);
    EXPECT_EQ(err, "") << text;
    return j;
}

TEST(Json, WrongTypeAndMissingReadsAreEmpty) {
    Json j = parseOk(R"({"n": 12, "r": 2.9, "neg": -2.9, "s": "text", "b": true, "a": [1, "two"], "o": {"x": 1},
                        "huge": 1e300, "long": 99999999999, "tiny": -1e300, "short": -99999999999,
                        "nul": null})");
    struct Case {
        Json value;
        int i;
        double d;
        bool b;
        std::string s;
    };
    // int_value cuts toward zero, so 2.9 gives 2 and -2.9 gives -2, and it clamps to the int
    // range, so 99999999999 gives INT_MAX. A missed lookup yields null, which can be indexed
    // again, as in j["s"]["x"][3].
    const Case cases[] = {
        {j["n"], 12, 12.0, false, ""},
        {j["r"], 2, 2.9, false, ""},
        {j["neg"], -2, -2.9, false, ""},
        {j["s"], 0, 0.0, false, "text"},
        {j["b"], 0, 0.0, true, ""},
        {j["a"], 0, 0.0, false, ""},
        {j["o"], 0, 0.0, false, ""},
        {j["huge"], INT_MAX, 1e300, false, ""},
        {j["long"], INT_MAX, 99999999999.0, false, ""},
        {j["tiny"], INT_MIN, -1e300, false, ""},
        {j["short"], INT_MIN, -99999999999.0, false, ""},
        {j["nul"], 0, 0.0, false, ""},
        {j["missing"], 0, 0.0, false, ""},
        {j["a"][2], 0, 0.0, false, ""},
        {j["a"][1], 0, 0.0, false, "two"},
        {j["s"]["x"][3], 0, 0.0, false, ""},
        {j[0], 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(c.value.int_value(), c.i);
        EXPECT_EQ(c.value.number_value(), c.d);
        EXPECT_EQ(c.value.bool_value(), c.b);
        EXPECT_EQ(c.value.string_value(), c.s);
    }
    EXPECT_TRUE(j["missing"].is_null());
    EXPECT_TRUE(j["a"][2].is_null());
    EXPECT_TRUE(j["s"].array_items().empty());
    EXPECT_TRUE(j["a"].object_items().empty());
    // ASSERT, because the next line indexes the array.
    ASSERT_EQ(j["a"].array_items().size(), 2u);
    EXPECT_EQ(j["a"].array_items()[0].int_value(), 1);
    EXPECT_EQ(j["o"].object_items().at("x").int_value(), 1);
}

TEST(Json, ParseErrorsGiveNullAndAText) {
    const std::string bad[] = {
        "",
        "not json",
        "[1,",
        "{\"a\" 1}",
        "01",
        "[1] x",
        "/* c */ 1",
        "{\"s\": \"\xff\"}",
        "\"\\ud800\"",
        std::string(201, '[') + std::string(201, ']'),
        // A NUL byte is not the end of the text: what follows it counts.
        std::string("{\"status\": 200}\0{", 17),
        std::string("{\"status\": 200}\0", 16),
        std::string("[\"a\0b\"]", 7),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text.substr(0, 40));
        std::string err;
        Json j = Json::parse(text, err);
        EXPECT_TRUE(j.is_null());
        EXPECT_FALSE(err.empty());
        // The parser library's own message prefix must not reach the caller.
        EXPECT_EQ(err.find("[json.exception"), std::string::npos) << err;
    }
    // The limit is inclusive: 200 nested arrays parse, while the 201 in the list above are
    // refused.
    std::string err;
    EXPECT_TRUE(Json::parse(std::string(200, '[') + std::string(200, ']'), err).is_array());
    EXPECT_EQ(err, "");
    // A deep document is refused before the parser sees it, however deep.
    EXPECT_TRUE(Json::parse(std::string(100000, '['), err).is_null());
    EXPECT_EQ(err, "nesting deeper than 200");
    // With a repeated key the last value wins.
    EXPECT_EQ(parseOk(R"({"k": 1, "k": 2})")["k"].int_value(), 2);
}

TEST(Json, DumpsLikeTheGameExpects) {
    // Keys come out sorted, not in input order, with a space after each colon and comma.
    EXPECT_EQ(parseOk(R"({"k2":[1,2],"k":1,"e":{},"l":[]})").dump(), R"({"e": {}, "k": 1, "k2": [1, 2], "l": []})");
    // Doubles are written with up to 17 significant digits, hence the long form of 0.1. The
    // smallest signed and largest unsigned 64-bit integers stay exact instead of passing through a
    // double.
    EXPECT_EQ(parseOk("[0.1, -0.0, 1e300, 12, -9223372036854775808, 18446744073709551615, true, false, null]").dump(),
              "[0.10000000000000001, -0, 1.0000000000000001e+300, 12, -9223372036854775808, 18446744073709551615, "
              "true, false, null]");
    EXPECT_EQ(parseOk(R"(["q\"b\\s\/\b\f\n\r\t\u0001é\u263A"])").dump(), "[\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001é☺\"]");
    EXPECT_EQ(Json().dump(), "null");
    // JSON has no notation for infinity.
    EXPECT_EQ(Json(1.0 / 0.0).dump(), "null");
    // Built in code, a string that is not UTF-8 is dumped unchanged, never thrown about.
    EXPECT_EQ(Json(Json::object{{"bad", Json(std::string("\xff\xfe"))}, {"n", Json(3)}}).dump(),
              "{\"bad\": \"\xff\xfe\", \"n\": 3}");
}

TEST(Json, CopiesShareTheTreeAndOutliveTheirParent) {
    Json child;
    {
        Json root = parseOk(R"({"a": {"b": ["deep"]}})");
        // root dies at the closing brace, so child must keep its part of the tree alive by itself.
        child = root["a"]["b"];
    }
    EXPECT_EQ(child[0].string_value(), "deep");
    // Equality goes by content: this array was built separately.
    EXPECT_EQ(child, Json(Json::array{Json("deep")}));
    EXPECT_NE(child, Json(Json::array{Json("other")}));
}

}  // namespace
