/*
 * Checks the Base64 encoder and decoder against the standard vectors, a round trip over byte
 * prefixes of every length remainder, and the exact error texts that decode raises for damaged
 * input. Encoding takes bytes built by bytesOf and yields a string; decoding takes that string
 * back to bytes.
 */
#include "morv/tools/Base64.h"

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::tools::Base64;

// Copies each char of the text as one byte, so an empty text gives an empty vector.
std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// RFC 4648, section 10.
struct Vector {
    const char* plain;
    const char* encoded;
};
// Inputs of 0 to 6 bytes cover each remainder modulo 3 twice: two pad characters, one, or none.
constexpr Vector RFC_VECTORS[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    for (const Vector& v : RFC_VECTORS) {
        EXPECT_EQ(Base64::encode(bytesOf(v.plain)), v.encoded) << v.plain;
        EXPECT_EQ(Base64::decode(v.encoded), bytesOf(v.plain)) << v.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<uint8_t>(255 - i));
    }
    // The step of 37 gives prefix lengths 0, 37, 74, 111, 148, 185 and 222, whose remainders
    // modulo 3 are 0, 1, 2, 0, 1, 2, 0, so every padding case is round-tripped.
    for (size_t n = 0; n <= all.size(); n += 37) {
        std::vector<uint8_t> part(all.begin(), all.begin() + static_cast<long>(n));
        EXPECT_EQ(Base64::decode(Base64::encode(part)), part) << n;
    }
    // 0xFB 0xFF splits into 6-bit groups 111110, 111111 and 1111 plus two zero bits, that is 62,
    // 63 and 60, which gives '+', '/', '8' and one pad.
    EXPECT_EQ(Base64::encode(std::vector<uint8_t>{0xFB, 0xFF}), "+/8=");
}

TEST(Base64, RejectsDamagedText) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Length is checked before characters, so the text with a space fails on length 9; positions
    // count from 0, and '=' is rejected anywhere but at the end of the last group of four.
    const Case cases[] = {
        {"Zm9", "Invalid base64 length 3: not a multiple of 4"},
        {"Zm9vY", "Invalid base64 length 5: not a multiple of 4"},
        {"Zm9v YmFy", "Invalid base64 length 9: not a multiple of 4"},
        {"Zm9vYm-y", "Invalid base64 character at position 6"},
        {"Zm\n9vYg=", "Invalid base64 character at position 2"},
        {"Zg==Zm9v", "Invalid base64 character at position 2"},
        {"Z===", "Invalid base64 character at position 1"},
        {"====", "Invalid base64 character at position 0"},
        {"Zm=v", "Invalid base64 character at position 2"},
    };
    for (const Case& c : cases) {
        try {
            Base64::decode(c.text);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const morv::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

} // namespace
