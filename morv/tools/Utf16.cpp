/*
 * Converts between UTF-8 and UTF-16, replacing anything ill-formed with REPLACEMENT_CHARACTER.
 * toUtf16 checks each sequence from its lead byte and a range for its first continuation byte that
 * depends on the lead. appendCodePoint then splits code points from U+10000 up into surrogate
 * pairs. toUtf8 joins well-ordered surrogate pairs and replaces lone surrogates, and appendUtf8
 * encodes each result in one to four bytes.
 */
#include "morv/tools/Utf16.h"

#include <cstdint>

namespace morv::tools {

namespace {

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Subtracting 0x10000 leaves 20 bits: the high ten go in the lead surrogate and the low ten in
    // the trail. U+1F600 gives 0xF600, so D83D DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // The UTF-16 result never has more units than the input has bytes: a sequence of 1 to 4 bytes
    // gives at most 2 units, and an invalid byte gives 1.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Number of continuation bytes and the range the first one must lie
        // in, which rules out overlong forms, surrogates and code points past
        // U+10FFFF.
        int more = 0;
        uint8_t low = 0x80;
        uint8_t high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
            // After E0 the next byte must be A0 or more, or the value would be below 0x800
            // (overlong). After ED it may be at most 9F, or the value would fall in D800 to DFFF.
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
            // After F0 a byte below 90 would give a value under U+10000. After F4 a byte above 8F
            // would pass U+10FFFF.
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            // Bytes 0x80 to 0xC1 and 0xF5 upward never start a valid sequence, so each gives one
            // replacement.
            out.push_back(REPLACEMENT_CHARACTER);
            ++i;
            continue;
        }
        ++i;
        bool complete = true;
        for (int k = 0; k < more; ++k) {
            if (i >= n) {
                complete = false;
                break;
            }
            const auto next = static_cast<uint8_t>(utf8[i]);
            if (next < low || next > high) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
            // Only the first continuation byte has a narrowed range; every later one accepts 80 to
            // BF.
            low = 0x80;
            high = 0xBF;
            ++i;
        }
        // A broken sequence is replaced as a whole; the byte that broke it
        // starts the next one.
        if (complete) {
            appendCodePoint(out, cp);
        } else {
            out.push_back(REPLACEMENT_CHARACTER);
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t unit = utf16[i];
        // A high surrogate directly followed by a low one forms a pair. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t cp =
                0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{utf16[i + 1]} - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A high surrogate without a low one after it, or a low one on its own, becomes one
            // replacement.
            appendUtf8(out, REPLACEMENT_CHARACTER);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace morv::tools
