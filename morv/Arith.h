#pragma once

// Integer remainders and float-to-int conversion with every case defined.

#include "morv/Error.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace morv {

[[noreturn]] void throwModByZero();

// Remainder of truncated division: its sign follows the dividend.
// A divisor of 0 raises "Mod by 0 Error."; INT_MIN rem -1 is 0.
inline int32_t rem(int32_t a, int32_t b) {
    if (b == 0) {
        throwModByZero();
    }
    if (b == -1) {
        return 0;
    }
    return a % b;
}

// Remainder of floored division: its sign follows the divisor, so for b > 0
// the result lies in 0 .. b - 1.
inline int32_t floorMod(int32_t a, int32_t b) {
    int32_t r = rem(a, b);
    if (r != 0 && ((r < 0) != (b < 0))) {
        r += b;
    }
    return r;
}

// Truncation toward zero to a 32-bit integer; NaN gives 0 and values beyond
// the range saturate.
inline int32_t toInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}

// floor() to a 32-bit integer, with toInt's rules for NaN and range.
inline int32_t floorToInt(double v) {
    return toInt(std::floor(v));
}

} // namespace morv
