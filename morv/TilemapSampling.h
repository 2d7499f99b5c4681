#pragma once

// How the tile-map renderer turns a window pixel and a real scroll into a map
// pixel, shared by the renderer and the layer picture so that both sample
// alike.

#include <cmath>
#include <cstdint>
#include <optional>

namespace morv::tilemapSampling {

// v brought into [0, size) with the remainder of the dividend's sign, as the
// map's wrapping does; NaN stays NaN and is then rejected by the caller.
inline double wrapReal(double v, double size) {
    if (v < 0) {
        v = std::fmod(v, size) + size;
    }
    if (v >= size) {
        v = std::fmod(v, size);
    }
    return v;
}

// The integer s such that, for every window column k of a line, the source
// column the per-pixel sampling finds (k + scroll, wrapped into the map's
// width, truncated) is k + s wrapped the same way, with a pixel dropped
// exactly where k + s lies outside the map. Empty where that cannot be shown
// and the line is sampled pixel by pixel.
//
// Why it holds: with |scroll| <= 2^31 and k < 2^31 every sum has a spacing
// of at most 2^-21 between doubles, so with the scroll's fraction at most
// 1 - 2^-20 the rounded k + scroll stays below the next integer; fmod is
// exact and the remainder plus the width again stays below it.
inline std::optional<int64_t> integerScroll(double scroll, double pixelWidth) {
    constexpr double LIMIT = 2147483648.0;
    if (!(std::abs(scroll) <= LIMIT) || !(pixelWidth > 0 && pixelWidth <= LIMIT)) {
        return std::nullopt;
    }
    const double whole = std::floor(scroll);
    if (scroll - whole > 1.0 - 0x1p-20) {
        return std::nullopt;
    }
    return static_cast<int64_t>(whole);
}

} // namespace morv::tilemapSampling
