#pragma once

// UTF-16 code units of a UTF-8 text: the units a grid font counts its cells
// in. The text is valid UTF-8 (the JSON reader checks that).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace romtool {

struct Utf16 {
    static std::u16string of(std::string_view utf8) {
        std::u16string out;
        for (size_t i = 0; i < utf8.size();) {
            const auto b = static_cast<uint8_t>(utf8[i]);
            const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            uint32_t cp = length == 1 ? b : b & (0x7F >> length);
            for (int k = 1; k < length && i + k < utf8.size(); ++k) {
                cp = cp << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
            }
            i += static_cast<size_t>(length);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out += static_cast<char16_t>(0xD800 + (cp >> 10));
                out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            } else {
                out += static_cast<char16_t>(cp);
            }
        }
        return out;
    }

    static std::string hex(char16_t unit) {
        char text[8];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(unit));
        return text;
    }
};

} // namespace romtool
