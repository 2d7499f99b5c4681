#pragma once

// A picture of palette indices: every opaque pixel of a PNG replaced by the
// index of its exact colour in the cartridge palette, every fully transparent
// pixel by 0. Anything else (a colour outside the palette, partial
// transparency) is an error naming the file and the pixel.

#include "tools/pack/PaletteFile.h"
#include "tools/pack/PngImage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace romtool {

class IndexedImage {
public:
    static IndexedImage of(const PngImage& png, const PaletteFile& palette,
                           const std::filesystem::path& file);
    static IndexedImage read(const std::filesystem::path& file, const PaletteFile& palette) {
        return of(PngImage::read(file), palette, file);
    }

    int width() const { return _width; }
    int height() const { return _height; }
    uint8_t at(int x, int y) const {
        return _pixels.at(static_cast<size_t>(y) * static_cast<size_t>(_width) + x);
    }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // The w x h rectangle at (x, y), row by row.
    std::vector<uint8_t> region(int x, int y, int w, int h) const;

private:
    IndexedImage(int width, int height, std::vector<uint8_t> pixels)
        : _width(width), _height(height), _pixels(std::move(pixels)) {}

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
};

} // namespace romtool
