/*
 * Pins down how Value converts, copies, looks up and compares. Conversions and lookups that make
 * no sense give a null, zero or empty result instead of failing, and callers can rely on that.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

struct Conversion {
    Value in;
    bool b;
    int i;
    double d;
    std::string s;
};

TEST(Value, ConversionTable) {
    // Fractions are cut towards zero, so -2.5 gives -2, and 1e300 is held at INT_MAX. A float
    // widens to 0.699999988079071 but prints as 0.7. "abc" is true although its number is 0, while
    // "", "0" and "false" are false. Maps and vectors convert to false, 0 and "" even with
    // members.
    const Conversion cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(12), true, 12, 12.0, "12"},
        {Value(0), false, 0, 0.0, "0"},
        {Value(0.7f), true, 0, 0.699999988079071, "0.7"},
        {Value(2.5), true, 2, 2.5, "2.5"},
        {Value(-2.5), true, -2, -2.5, "-2.5"},
        {Value(1e300), true, INT_MAX, 1e300, "1e+300"},
        {Value("12"), true, 12, 12.0, "12"},
        {Value("12.9"), true, 12, 12.9, "12.9"},
        {Value("abc"), true, 0, 0.0, "abc"},
        {Value(""), false, 0, 0.0, ""},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value(ValueMap{{"a", Value(1)}}), false, 0, 0.0, ""},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.getDescription());
        EXPECT_EQ(c.in.asBool(), c.b);
        EXPECT_EQ(c.in.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.in.asDouble(), c.d);
        EXPECT_EQ(c.in.asString(), c.s);
    }
}

TEST(Value, CopiesAreDeepAndMovesEmpty) {
    Value a(ValueMap{{"list", Value(ValueVector{Value("x")})}});
    Value b = a;
    b.asValueMap()["list"].asValueVector().push_back(Value(2));
    EXPECT_EQ(a["list"].asValueVector().size(), 1u);
    EXPECT_EQ(b["list"].asValueVector().size(), 2u);
    Value c = std::move(b);
    EXPECT_TRUE(b.isNull());  // NOLINT: moved-from state is specified
    EXPECT_EQ(c["list"].at(1).asInt(), 2);
}

TEST(Value, MissingMemberAndIndexPastEndAreNull) {
    Value m(ValueMap{{"k", Value(1)}});
    EXPECT_TRUE(m["absent"].isNull());
    // Indexing a number as a map gives null, just as a missing key does.
    EXPECT_TRUE(Value(5)["k"].isNull());
    EXPECT_TRUE(Value(ValueVector{}).at(3).isNull());
    EXPECT_TRUE(m.asValueVector().empty());
}

TEST(Value, NumbersCompareAcrossTypes) {
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_NE(Value(3), Value("3"));
    // The loose number comparison holds inside containers too.
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(1.0)}}));
}

}  // namespace
