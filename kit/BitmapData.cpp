/*
 * Builds a bitmap after validating its size, filling every pixel with the fill colour (forced to
 * alpha 255 when opaque), and reads pixels with out-of-range coordinates answered by 0.
 */
#include "kit/BitmapData.h"

#include "kit/Error.h"

#include <string>

namespace kit {

namespace {

// Checks both sides and their product, in 64 bits: 16384 by 16384 passes the side test but gives
// 268,435,456 pixels, above MAX_PIXELS (16,777,216), so it throws. Because it runs in width_'s
// initializer, before pixels_ is sized, nothing is allocated for a bad size.
int checkedSide(int side, int other) {
    if (side < 1 || side > BitmapData::MAX_SIDE || other < 1 || other > BitmapData::MAX_SIDE ||
        std::int64_t{side} * other > BitmapData::MAX_PIXELS) {
        throw Error("Invalid bitmap size " + std::to_string(side) + "x" + std::to_string(other));
    }
    return side;
}

} // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(checkedSide(width, height)), height_(height), transparent_(transparent),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              transparent ? fillColor : (fillColor | 0xFF000000u)) {}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // The unsigned casts turn a negative coordinate into a huge value, so one comparison per axis
    // rejects both x < 0 and x >= width_.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

} // namespace kit
