#pragma once

// An RGBA picture to draw map renders into, written out as PNG with libpng.

#include "tools/pack/PngImage.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace maprender {

class Picture {
public:
    using Rgba = romtool::PngImage::Rgba;

    Picture(int width, int height, Rgba fill);

    int width() const { return _width; }
    int height() const { return _height; }
    Rgba at(int x, int y) const;
    // Points outside the picture are ignored; `alpha` blends over what is there.
    void blend(int x, int y, Rgba colour);
    // The outline of the w x h rectangle at (x, y), one pixel wide.
    void frame(int x, int y, int w, int h, Rgba colour);
    // Every pixel repeated `factor` times on both axes; the result is at most
    // MAX_SIDE pixels per side and MAX_PIXELS in all.
    Picture scaled(int factor) const;
    // As a PNG file; never over one of `inputs` (morv/tools/AtomicFile.h).
    void write(const std::filesystem::path& file,
               std::span<const std::filesystem::path> inputs = {}) const;

    static constexpr int64_t MAX_SIDE = 16384;
    // 256 MiB of RGBA: six times the shipped maps at the largest scale.
    static constexpr int64_t MAX_PIXELS = int64_t{64} << 20;

private:
    int _width;
    int _height;
    std::vector<uint8_t> _rgba;
};

} // namespace maprender
