#include "morv/tools/Printable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using morv::tools::printable;
using morv::tools::printableQuoted;

TEST(Printable, EscapesControlsAndBytesThatAreNotUtf8AndKeepsTheRest) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"tiles.png", "tiles.png"},
        {"карта 1", "карта 1"},
        {"smile \xF0\x9F\x98\x80 \xE2\x82\xAC \xC2\xA0",
         "smile \xF0\x9F\x98\x80 \xE2\x82\xAC \xC2\xA0"},
        // ESC and BEL would retitle or clear a terminal; CSI (U+009B) as well.
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"\x1b[2J\xc2\x9b"
         "31m",
         "\\x1b[2J\\u009b31m"},
        {"\xc2\x80\xc2\x9f", "\\u0080\\u009f"},
        {"a\\b\n\t\r\x7f", "a\\\\b\\n\\t\\r\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        // A raw C1 byte, which some terminals take as a control on its own.
        {"\x9b"
         "31m",
         "\\x9b31m"},
        // Not UTF-8: a lead byte cut short, at the end or before ASCII, a
        // stray continuation, bytes never used, overlong forms (of ESC and
        // of CSI), a surrogate and a code point past U+10FFFF.
        {"\xc2", "\\xc2"},
        {"\xe2\x82(", "\\xe2\\x82("},
        {"a\x80"
         "b",
         "a\\x80b"},
        {"\xfe\xff", "\\xfe\\xff"},
        {"\xc0\x9b", "\\xc0\\x9b"},
        {"\xe0\x82\x9b", "\\xe0\\x82\\x9b"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"caf\xe9", "caf\\xe9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable(c.text), c.shown) << c.text;
        EXPECT_EQ(printableQuoted(c.text), "\"" + c.shown + "\"") << c.text;
    }
}

TEST(Printable, QuotedEscapesTheQuoteToo) {
    EXPECT_EQ(printableQuoted(""), "\"\"");
    EXPECT_EQ(printableQuoted("a\"b\\\x1b[31m"), R"("a\"b\\\x1b[31m")");
    EXPECT_EQ(printable("a\"b\\\x1b[31m"), R"(a"b\\\x1b[31m)");
}

// What an escape stands for, read back: the text it was made from.
std::string unescaped(const std::string& shown) {
    std::string text;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != '\\') {
            text += shown[i];
            continue;
        }
        const char kind = shown.at(++i);
        if (kind == 'x') {
            text += static_cast<char>(std::stoi(shown.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (kind == 'u') {
            const int codePoint = std::stoi(shown.substr(i + 1, 4), nullptr, 16);
            text += static_cast<char>(0xC0 | codePoint >> 6);
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
            i += 4;
        } else {
            const std::string from = "\\\"ntr";
            const std::string to = "\\\"\n\t\r";
            text += to.at(from.find(kind));
        }
    }
    return text;
}

// Whatever the bytes, nothing a terminal acts on is left (no C0, DEL or
// C1, raw or as UTF-8), and the escapes read back to the very text, so that
// two texts are never shown alike.
void expectSafeAndUnambiguous(const std::string& text) {
    const std::string shown = printable(text);
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        const auto next = i + 1 < shown.size() ? static_cast<unsigned char>(shown[i + 1]) : 0;
        ASSERT_TRUE(c >= 0x20 && c != 0x7F) << testing::PrintToString(text);
        // A byte of 0x80 to 0x9F only continues a character of UTF-8.
        ASSERT_FALSE(c >= 0x80 && c <= 0x9F &&
                     (i == 0 || static_cast<unsigned char>(shown[i - 1]) < 0x80))
            << testing::PrintToString(text);
        ASSERT_FALSE(c == 0xC2 && next >= 0x80 && next <= 0x9F) << testing::PrintToString(text);
    }
    ASSERT_EQ(unescaped(shown), text) << testing::PrintToString(text);
    ASSERT_EQ(unescaped(printableQuoted(text).substr(1, printableQuoted(text).size() - 2)), text);
}

TEST(Printable, EveryTextOfTwoBytesAndRandomOnesAreShownSafelyAndReadBack) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            expectSafeAndUnambiguous({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    std::mt19937 random(36);
    for (int n = 0; n < 20000; ++n) {
        std::string text(random() % 12, '\0');
        for (char& c : text) {
            // Mostly bytes around the edges of UTF-8 and of the controls.
            static constexpr uint8_t EDGES[] = {0x00, 0x1b, 0x20, 0x22, 0x5c, 0x7e, 0x7f, 0x80,
                                                0x9b, 0x9f, 0xa0, 0xbf, 0xc0, 0xc2, 0xdf, 0xe0,
                                                0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
            c = static_cast<char>(random() % 2 ? EDGES[random() % sizeof EDGES] : random() % 256);
        }
        expectSafeAndUnambiguous(text);
    }
}

} // namespace
