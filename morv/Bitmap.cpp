/*
 * Implements Bitmap's storage, moves, round selection and drawing. allocate validates the sides
 * and the pixel count before any memory is reserved. copy, and raster's general path, write each
 * pixel through the virtual seti so a subclass can transform every write. raster first asks
 * DirectTarget for a direct view of this bitmap; when one exists, rasterDirect writes whole rows
 * through it and visits only the rows that can land. Rounding is chosen by defaultRound_: when it
 * is set the built-in truncation is used, and otherwise round_ is called.
 */
#include "morv/Bitmap.h"

#include "morv/DirectTarget.h"
#include "morv/Error.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace morv {

namespace {

std::vector<uint8_t> allocate(int32_t width, int32_t height) {
    // The product is taken in 64 bits because sides up to INT32_MAX are multiplied before the
    // limits are tested.
    const int64_t pixels = int64_t{width} * int64_t{height};
    if (width > Bitmap::MAX_SIDE || width < -Bitmap::MAX_SIDE || height > Bitmap::MAX_SIDE ||
        height < -Bitmap::MAX_SIDE || pixels > Bitmap::MAX_PIXELS) {
        throw Error("Invalid bitmap size: " + std::to_string(width) + " x " +
                    std::to_string(height));
    }
    // Two negative sides give a positive product: -2 x -3 allocates 6 bytes, while -2 x 3
    // allocates none.
    return std::vector<uint8_t>(pixels > 0 ? static_cast<size_t>(pixels) : 0, 0);
}

bool inInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// raster's rows straight into the target, one row of bytes at a time; only
// the rows that can land are visited.
void rasterDirect(const DirectTarget& direct, int32_t x, int32_t y, std::span<const uint8_t> bytes,
                  int64_t offset, int32_t width, std::optional<double> lines,
                  const IndexMap* colorMap) {
    const auto length = static_cast<int64_t>(bytes.size());
    // Nothing can be drawn from at or past the end of bytes; a negative offset starts in the zero
    // area before them.
    if (offset >= length) {
        return;
    }
    // Unsigned: from a very negative offset the count exceeds 63 bits.
    const uint64_t total = static_cast<uint64_t>(length) - static_cast<uint64_t>(offset);
    // A width of 0 or less makes the whole remainder a single row.
    const uint64_t rowLength = width > 0 ? static_cast<uint64_t>(width) : total;
    // Rows past 32 bits name no pixel, nor do those past `lines`.
    uint64_t lineCount = std::min<uint64_t>((total - 1) / rowLength + 1,
                                            static_cast<uint64_t>(int64_t{INT32_MAX} - y + 1));
    // A fractional count rounds up, matching the general path: 2.5 lines draws rows 0, 1 and 2,
    // and the general loop stops only once line >= 2.5. NaN is ignored on both paths, and 0 or
    // less draws nothing.
    if (lines && !std::isnan(*lines)) {
        if (*lines <= 0) {
            return;
        }
        if (*lines < static_cast<double>(lineCount)) {
            lineCount = static_cast<uint64_t>(std::ceil(*lines));
        }
    }
    // Columns are capped so that x plus the column stays within 32 bits.
    const uint64_t columns =
        std::min<uint64_t>(rowLength, static_cast<uint64_t>(int64_t{INT32_MAX} - x + 1));
    // rows.first and rows.end are offsets from y, limited to the lines the target can hold.
    const DirectTarget::Rows rows = direct.rows(y, static_cast<int64_t>(lineCount));
    // Bytes of the target itself are read one by one between the writes.
    const bool ownBytes = direct.overlaps(bytes.data(), bytes.data() + bytes.size());
    for (int64_t line = rows.first; line < rows.end; ++line) {
        const DirectTarget::Row target = direct.row(y + line);
        if (!target) {
            continue;
        }
        // Below length, as the row exists.
        const int64_t start = offset + line * static_cast<int64_t>(rowLength);
        // The last row may be short: 10 bytes of width 4 give rows starting at 0, 4 and 8, and the
        // last copies 2 bytes.
        const auto count = static_cast<int64_t>(std::min<uint64_t>(
            columns, static_cast<uint64_t>(length) - static_cast<uint64_t>(start)));
        target.forEachSpan(x, count, [&](int64_t i, int64_t column, int64_t n) {
            // A bulk copy needs no colour map, no position before bytes (those read 0) and no
            // overlap with the target; anything else is read, mapped and put one byte at a time.
            if (!colorMap && start + i >= 0 && !ownBytes) {
                const int64_t first = start + i;
                target.copy(column, bytes.data() + first, n);
                return;
            }
            for (int64_t c = 0; c < n; ++c) {
                const int64_t position = start + i + c;
                const int32_t byte = position >= 0 ? bytes[static_cast<size_t>(position)] : 0;
                target.put(column + c, colorMap ? colorMap->get(byte) : byte);
            }
        });
    }
}

} // namespace

Bitmap::Bitmap(int32_t width, int32_t height)
    : width_(width), height_(height), data_(allocate(width, height)) {}

// The source keeps no pixels and reports 0 x 0, so its size matches its emptied buffer.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      data_(std::move(other.data_)), defaultRound_(other.defaultRound_),
      round_(std::move(other.round_)) {
    other.data_.clear();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        data_ = std::move(other.data_);
        other.data_.clear();
        defaultRound_ = other.defaultRound_;
        round_ = std::move(other.round_);
    }
    return *this;
}

void Bitmap::setRound(RoundFunction round) {
    round_ = std::move(round);
    defaultRound_ = false;
}

void Bitmap::resetRound() {
    round_ = nullptr;
    defaultRound_ = true;
}

Bitmap::RoundFunction Bitmap::getRound() const {
    // The built-in choice is handed out as a function wrapping defaultRound, so callers get
    // something callable either way.
    return defaultRound_ ? RoundFunction(&Bitmap::defaultRound) : round_;
}

void Bitmap::copy(const Bitmap& source, int32_t x, int32_t y, bool transparent) {
    const int64_t sourceWidth = source.width_;
    const int64_t sourceHeight = source.height_;
    // Nothing lands when the source lies wholly right of, below, left of or above the target, or
    // has no rows; the sums are 64-bit so they cannot overflow.
    if (x >= width_ || y >= height_ || x + sourceWidth < 0 || y + sourceHeight < 0 ||
        sourceHeight <= 0) {
        return;
    }
    // x < width and y < height, so every target position below fits 32 bits.
    for (int64_t r = 0; r < sourceHeight && y + r < height_; ++r) {
        for (int64_t c = 0; c < sourceWidth && x + c < width_; ++c) {
            const int32_t value = source.get(static_cast<int32_t>(c), static_cast<int32_t>(r));
            seti(static_cast<int32_t>(x + c), static_cast<int32_t>(y + r), value, transparent);
        }
    }
}

Bitmap& Bitmap::seti(int32_t x, int32_t y, int32_t value, bool transparent) {
    if ((transparent && value == 0) || !isInBounds(x, y)) {
        return *this;
    }
    store(x, y, value);
    return *this;
}

Bitmap& Bitmap::set(double x, double y, int32_t value, bool transparent) {
    const int32_t px = round(x);
    const int32_t py = round(y);
    return seti(px, py, value, transparent);
}

Bitmap& Bitmap::fill(int32_t color) {
    std::fill(data_.begin(), data_.end(), static_cast<uint8_t>(color));
    return *this;
}

Bitmap& Bitmap::raster(int32_t x, int32_t y, std::span<const uint8_t> bytes, int64_t offset,
                       int32_t width, std::optional<double> lines, const IndexMap* colorMap) {
    // Without a direct view, each pixel goes through the virtual seti so subclass placement
    // applies.
    if (const DirectTarget direct = DirectTarget::of(*this)) {
        rasterDirect(direct, x, y, bytes, offset, width, lines, DirectTarget::pixelMap(colorMap));
        return *this;
    }
    const int64_t length = static_cast<int64_t>(bytes.size());
    int64_t col = 0;
    int64_t line = 0;
    // From a negative offset the leading positions read 0, and because seti is called as
    // transparent, those zeros leave the target unchanged.
    for (int64_t i = offset; i < length; ++i) {
        if (lines && static_cast<double>(line) >= *lines) {
            break;
        }
        const int32_t byte = i >= 0 ? bytes[static_cast<size_t>(i)] : 0;
        const int32_t value = colorMap ? colorMap->get(byte) : byte;
        const int64_t tx = x + col;
        const int64_t ty = y + line;
        // Positions beyond 32 bits name no pixel of any bitmap.
        if (inInt32(tx) && inInt32(ty)) [[likely]] {
            seti(static_cast<int32_t>(tx), static_cast<int32_t>(ty), value);
        }
        // Width 3: bytes 0..2 fill row 0 and byte 3 starts row 1 at column 0. A width of 0 or less
        // never matches, so every byte stays on row 0.
        if (col + 1 == width) {
            col = 0;
            ++line;
        } else {
            ++col;
        }
    }
    return *this;
}

} // namespace morv
