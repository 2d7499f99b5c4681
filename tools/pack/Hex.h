#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace romtool {

struct Hex {
    // "#RRGGBB" of 0xRRGGBB.
    static std::string colour(uint32_t rgb) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
        return text;
    }
};

} // namespace romtool
