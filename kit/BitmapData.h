#pragma once

// BitmapData: a picture of 32-bit 0xAARRGGBB pixels, row by row from the top
// left. An opaque picture (transparent = false) keeps every pixel at alpha 255.
// Single-pixel writes outside the picture are ignored.

#include <cstdint>
#include <span>
#include <vector>

namespace kit {

class BitmapData {
public:
    // Each side from 1 to MAX_SIDE pixels and at most MAX_PIXELS pixels in all;
    // other sizes raise kit::Error.
    static constexpr int MAX_SIDE = 16384;
    static constexpr std::int64_t MAX_PIXELS = std::int64_t{1} << 24;

    BitmapData(int width, int height, bool transparent = true,
               std::uint32_t fillColor = 0xFFFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }

    void setPixel32(int x, int y, std::uint32_t color) {
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
            static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
            return;
        }
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = transparent_ ? color : (color | 0xFF000000u);
    }

    // Pixels 0 .. count - 1 of row y become colorAt(x) as setPixel32 would
    // make them, in one pass; pixels outside the picture are left out.
    template <class ColorAt>
    void setRow32(int y, int count, ColorAt&& colorAt) {
        if (static_cast<unsigned>(y) >= static_cast<unsigned>(height_)) {
            return;
        }
        const int n = count < width_ ? count : width_;
        std::uint32_t* row =
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        const std::uint32_t opaque = transparent_ ? 0u : 0xFF000000u;
        for (int x = 0; x < n; ++x) {
            row[x] = static_cast<std::uint32_t>(colorAt(x)) | opaque;
        }
    }

    // 0 outside the picture.
    std::uint32_t getPixel32(int x, int y) const;

    // Writes take effect at once; lock and unlock only mark a batch of writes.
    void lock() {}
    void unlock() {}

    std::span<const std::uint32_t> pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    bool transparent_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace kit
