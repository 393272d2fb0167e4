/*
 * Checks the conversions between UTF-8 and UTF-16 that carry texts to and from Java. Both loops
 * run every case, and broken input must turn into U+FFFD instead of stopping the conversion.
 */
#include <gtest/gtest.h>

#include "Classes/Platform/Utf16.h"

namespace {

TEST(Utf16, ConvertsEveryPlaneAndReplacesBrokenSequences) {
    // One broken sequence gives one U+FFFD, even when it is three or four bytes long, and a valid
    // byte after it is kept. Texts with a NUL are built with an explicit length, or they would end
    // there.
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"abc \n", u"abc \n"},
        {"\xC3\xA9\xE3\x81\x82", u"\u00E9\u3042"},
        {"\xF0\x9F\x98\x8A", u"\U0001F60A"},  // a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xFF", u"\uFFFD"},
        {"\xC3", u"\uFFFD"},  // truncated at the end
        {"\xE3\x81"
         "a",
         u"\uFFFDa"},                     // truncated before an ASCII byte
        {"\xC0\xAF", u"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},      // a lone surrogate encoded
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
        {"\x80z", u"\uFFFDz"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ext::utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf16, BackToUtf8KeepsPairsAndNulAndReplacesLoneSurrogates) {
    // The replacement takes three bytes in UTF-8, EF BF BD.
    const struct {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"1.0 beta", "1.0 beta"},
        {u"\u00E9\u3042\U0001F60A", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x8A"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBDx"},  // a high surrogate alone
        {std::u16string(1, char16_t(0xDE0A)), "\xEF\xBF\xBD"},          // a low surrogate alone
    };
    for (const auto& c : cases) EXPECT_EQ(Ext::utf16ToUtf8(c.in), c.out);
}

}  // namespace
