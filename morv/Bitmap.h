#pragma once

// Bitmap: a picture of palette indices, one byte per pixel, row by row.
// Every drawing operation writes through the overridable `seti`, so a subclass
// (the frame buffer) can scroll, wrap or mask everything drawn into it; only
// `fill` writes the bytes directly. Floating-point coordinates become pixels
// through the bitmap's replaceable `round` (truncation toward zero by default).

#include "morv/Arith.h"
#include "morv/Fn.h"
#include "morv/IndexMap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morv {

class Bitmap {
public:
    using RoundFunction = Fn<int32_t(double)>;

    // Larger sides, or more pixels in all, raise "Invalid bitmap size: W x H"
    // instead of allocating. Sides may be 0 or negative; a product of 0 or less
    // gives an empty picture.
    static constexpr int32_t MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 24;

    Bitmap(int32_t width, int32_t height);
    virtual ~Bitmap() = default;
    Bitmap(const Bitmap&) = default;
    Bitmap& operator=(const Bitmap&) = default;
    // A moved-from bitmap is 0 x 0.
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The pixels; the buffer's size never changes.
    std::span<uint8_t> data() { return data_; }
    std::span<const uint8_t> data() const { return data_; }

    bool isInBounds(int32_t x, int32_t y) const {
        return x >= 0 && x < width_ && y >= 0 && y < height_;
    }

    // Converts a coordinate or size to pixels. With a null function installed
    // it raises "Null Function Pointer".
    int32_t round(double value) const {
        if (defaultRound_) [[likely]] {
            return toInt(value);
        }
        return round_(value);
    }
    void setRound(RoundFunction round);
    // Back to the built-in truncation toward zero.
    void resetRound();
    // True while the built-in truncation is in use.
    bool hasDefaultRound() const { return defaultRound_; }
    // The installed function; the built-in one as a function too.
    RoundFunction getRound() const;
    static int32_t defaultRound(double value) { return toInt(value); }

    // Draws source with its top-left pixel at (x, y); the source's bytes go
    // through seti, so with transparency its 0 pixels leave the target as is.
    void copy(const Bitmap& source, int32_t x = 0, int32_t y = 0, bool transparent = true);

    // The byte at x + y * width; 0 outside the buffer. x and y are not tested
    // separately: (-1, 1) reads the last pixel of row 0.
    int32_t get(int32_t x, int32_t y) const {
        const int64_t position = int64_t{x} + int64_t{y} * width_;
        if (position < 0 || position >= static_cast<int64_t>(data_.size())) {
            return 0;
        }
        return data_[static_cast<size_t>(position)];
    }

    // Stores the low 8 bits of value at (x, y) when that lies inside, unless
    // the write is transparent and value is 0 (the whole integer: 256 is
    // stored as 0).
    virtual Bitmap& seti(int32_t x, int32_t y, int32_t value, bool transparent = true);

    // seti at the rounded coordinates, x rounded before y.
    Bitmap& set(double x, double y, int32_t value, bool transparent = true);

    // Every byte becomes the low 8 bits of color, bypassing seti.
    Bitmap& fill(int32_t color);

    // Draws bytes from offset on as rows of the given width at (x, y), at most
    // lines rows, through seti with transparency. A byte that colorMap holds
    // is replaced by its value (0 too); positions outside bytes read 0. A width
    // of 0 or less never ends a row.
    Bitmap& raster(int32_t x, int32_t y, std::span<const uint8_t> bytes, int64_t offset,
                   int32_t width, std::optional<double> lines = std::nullopt,
                   const IndexMap* colorMap = nullptr);

protected:
    // Direct store for subclasses that have already placed and clipped (x, y).
    void store(int32_t x, int32_t y, int32_t value) {
        data_[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_)] =
            static_cast<uint8_t>(value);
    }

private:
    int32_t width_;
    int32_t height_;
    std::vector<uint8_t> data_;
    bool defaultRound_ = true;
    RoundFunction round_;
};

} // namespace morv
