/*
 * Treats a byte buffer as rows of width cells. getxy and setxy map (x, y) to x + y * width in
 * 64-bit arithmetic and skip any position outside the buffer. copyRect checks every row of a
 * rectangle first, then copies the rows back to back into a new vector.
 */
#include "morv/tools/BytesTools.h"

#include "morv/Error.h"

#include <algorithm>

namespace morv::tools {

namespace {

// x + y * width as a position in a buffer of the given size, or -1.
int64_t positionIn(size_t size, int32_t width, int32_t x, int32_t y) {
    // 64 bits hold the product of two int32_t values without overflow. A negative x can step back
    // into the row before: width 4, x -1, y 1 gives position 3.
    const int64_t position = int64_t{x} + int64_t{y} * width;
    return position >= 0 && position < static_cast<int64_t>(size) ? position : -1;
}

} // namespace

int32_t BytesTools::getxy(std::span<const uint8_t> bytes, int32_t width, int32_t x, int32_t y) {
    const int64_t position = positionIn(bytes.size(), width, x, y);
    return position < 0 ? 0 : bytes[static_cast<size_t>(position)];
}

void BytesTools::setxy(std::span<uint8_t> bytes, int32_t width, int32_t x, int32_t y,
                       int32_t value) {
    const int64_t position = positionIn(bytes.size(), width, x, y);
    if (position >= 0) {
        bytes[static_cast<size_t>(position)] = static_cast<uint8_t>(value);
    }
}

std::vector<uint8_t> BytesTools::copyRect(std::span<const uint8_t> bytes, int32_t width, int32_t x,
                                          int32_t y, int32_t w, int32_t h, int32_t bytesPerPixel) {
    // An h of zero or less yields an empty result without reading bytes.
    if (h <= 0) {
        return {};
    }
    // 128 bits: the start of a far row may not fit 64.
    const __int128 rowBytes = __int128{w} * bytesPerPixel;
    const __int128 length = static_cast<__int128>(bytes.size());
    auto rowStart = [&](int32_t r) {
        return __int128{bytesPerPixel} * ((__int128{y} + r) * width + x);
    };
    // Every row is checked before anything is allocated.
    for (int32_t r = 0; r < h; ++r) {
        const __int128 start = rowStart(r);
        // rowBytes < 0 catches a negative w or bytesPerPixel. With width 10, bytesPerPixel 2, x 3,
        // y 1 and w 4, row 0 starts at 2 * (10 + 3) = 26 and ends at 34, which must not exceed
        // bytes.size().
        if (rowBytes < 0 || start < 0 || start + rowBytes > length) {
            throw Error(OUTSIDE_BOUNDS);
        }
    }
    // The loop above put every row inside bytes, so rowBytes is between 0 and the buffer size and
    // fits size_t.
    const auto rowSize = static_cast<size_t>(rowBytes);
    std::vector<uint8_t> result(rowSize * static_cast<size_t>(h));
    for (int32_t r = 0; r < h; ++r) {
        std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(rowStart(r)), rowSize,
                    result.begin() + static_cast<ptrdiff_t>(rowSize * static_cast<size_t>(r)));
    }
    return result;
}

} // namespace morv::tools
