/*
 * Checks the UTF-8 and UTF-16 conversions in both directions. Well-formed text must convert back
 * and forth without loss. Ill-formed UTF-8 must decode into U+FFFD replacements. Unpaired
 * surrogates must encode as the replacement character.
 */
#include "morv/tools/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morv::tools::toUtf16;
using morv::tools::toUtf8;

TEST(Utf16, DecodesUtf8IntoCodeUnits) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"ENTER", u"ENTER"},
        {"\xD0\x9C\xD0\xB8\xD1\x81\xD1\x81\xD0\xB8\xD1\x8F",
         u"\u041C\u0438\u0441\u0441\u0438\u044F"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"}, // beyond U+FFFF: a surrogate pair
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    // Each case is checked both ways, so every pair must be a lossless round trip; the embedded
    // NUL case shows that the string's length bounds the text, not a terminator.
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

// Each maximal ill-formed subsequence becomes one U+FFFD.
TEST(Utf16, ReplacesMalformedUtf8) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated at the end", "a\xE2\x82", u"a\uFFFD"},
        {"truncated before ASCII", "\xE2\x82z", u"\uFFFDz"},
        {"truncated four-byte", "\xF0\x9F\x98", u"\uFFFD"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xF5\xFF\xFE", u"\uFFFD\uFFFD\uFFFD"},
        {"new lead inside a sequence", "\xE2\xD0\x9C", u"\uFFFD\u041C"},
    };
    // Only decoding is checked here, because the replacements mean these inputs cannot round-trip.
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.what;
    }
}

// Surrogates pair only lead-then-trail: the reversed pair in the last check gives two
// replacements, not one character.
TEST(Utf16, ReplacesUnpairedSurrogatesWhenEncoding) {
    EXPECT_EQ(toUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(toUtf8(u"\xDC00"), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
