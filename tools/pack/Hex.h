/*
 * Formats numbers as fixed-width uppercase hex for error messages: colours as "#RRGGBB", UTF-16
 * code units as four digits.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace romtool {

struct Hex {
    // "#RRGGBB" of 0xRRGGBB.
    static std::string colour(uint32_t rgb) {
        char text[8];
        // Masking to 24 bits keeps it at six digits, so "#", six digits and the NUL fill the eight
        // bytes exactly.
        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
        return text;
    }
    // "0061" of u'a'.
    static std::string codeUnit(char16_t unit) {
        char text[8];
        // A char16_t is at most 0xFFFF, so four digits and the NUL fit.
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(unit));
        return text;
    }
};

} // namespace romtool
