#include "morv/tools/Printable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace morv::tools {

namespace {

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence of two bytes or more at text[at], 0
// when there is none there; its code point in codePoint.
size_t sequenceAt(std::string_view text, size_t at, uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    uint32_t min = 0;
    // The lead ranges leave out 0xC0, 0xC1 and 0xF5 upward. min then rejects the remaining
    // overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // Room is checked before any continuation byte is read, so a sequence cut off by the end of
    // text counts as invalid.
    if (text.size() - at < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!continuation(byte)) {
            return 0;
        }
        codePoint = codePoint << 6 | (byte & 0x3Fu);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint < min || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

void escapeInto(std::string& out, std::string_view text, bool quotes) {
    char escape[8];
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            uint32_t codePoint = 0;
            const size_t length = sequenceAt(text, i, codePoint);
            // Only the lead byte is escaped; the bytes after it are examined again on their own,
            // so C3 followed by 'A' gives \xc3 then A.
            if (length == 0) {
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                out += escape;
                ++i;
            } else if (codePoint <= 0x9F) {
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(codePoint));
                out += escape;
                i += length;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"' && quotes) {
            out += "\\\"";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
}

} // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escapeInto(out, text, false);
    return out;
}

std::string printableQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    escapeInto(out, text, true);
    out += '"';
    return out;
}

} // namespace morv::tools
