/*
 * Converts bytes to and from base64 text. encode packs each three bytes into four 6-bit alphabet
 * indices and pads a short tail. decode reverses this through a 256-entry table built at compile
 * time, checking the length and each character as it goes.
 */
#include "morv/tools/Base64.h"

#include "morv/Error.h"

#include <array>

namespace morv::tools {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t NOT_BASE64 = -1;

// Every byte value maps to NOT_BASE64 except the 64 alphabet characters, which map to their index,
// so one lookup both decodes and validates.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(NOT_BASE64);
    for (int8_t i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(ALPHABET[i])] = i;
    }
    return table;
}

constexpr std::array<int8_t, 256> DECODE = makeDecodeTable();

[[noreturn]] void badCharacter(size_t position) {
    throw Error("Invalid base64 character at position " + std::to_string(position));
}

} // namespace

std::string Base64::encode(std::span<const uint8_t> bytes) {
    std::string text;
    // Four characters for each started group of three: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        text += ALPHABET[v >> 18 & 63];
        text += ALPHABET[v >> 12 & 63];
        text += ALPHABET[v >> 6 & 63];
        text += ALPHABET[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero. One leftover byte yields two characters and two '=', two
        // leftover bytes yield three characters and one '='.
        const uint32_t v = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += ALPHABET[v >> 18 & 63];
        text += ALPHABET[v >> 12 & 63];
        text += rest == 2 ? ALPHABET[v >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

std::vector<uint8_t> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw Error("Invalid base64 length " + std::to_string(text.size()) +
                    ": not a multiple of 4");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // Indexing is safe here because a non-empty length that is a multiple of 4 is at least 4.
        // An '=' anywhere before these positions lies inside dataEnd, where the table rejects it.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<uint8_t> bytes;
    // Four characters with two '=' reserve 4 / 4 * 3 - 2 = 1 byte.
    bytes.reserve(text.size() / 4 * 3 - padding);
    const size_t dataEnd = text.size() - padding;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = i + k;
            int8_t d = 0;
            // Padding positions add six zero bits, so each group still holds 24 bits.
            if (at < dataEnd) {
                d = DECODE[static_cast<uint8_t>(text[at])];
                if (d == NOT_BASE64) {
                    badCharacter(at);
                }
            }
            v = v << 6 | static_cast<uint32_t>(d);
        }
        bytes.push_back(static_cast<uint8_t>(v >> 16));
        // Only the last group drops bytes: two '=' leave one of its bytes, one '=' leaves two.
        if (i + 4 < text.size() || padding < 2) {
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        }
        if (i + 4 < text.size() || padding < 1) {
            bytes.push_back(static_cast<uint8_t>(v));
        }
    }
    return bytes;
}

} // namespace morv::tools
