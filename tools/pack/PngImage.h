#pragma once

// An 8-bit RGBA picture read from a PNG file with libpng. Any 8-bit PNG colour
// type is accepted (palette, grey, RGB, with or without alpha, interlaced or
// not), converted as libpng's simplified reader converts it; 16-bit files are
// refused, since their conversion to 8 bits would change the colours.
//
// A PNG is outside data: a few bytes can claim 8192 x 8192 pixels. Its size
// comes from its header alone (size()), for the caller to check before it
// decodes, and decoding reads every row of the file, one row held at a time,
// before the picture is allocated, so that a file that claims more pixels than
// it holds is refused for the price of a row.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace romtool {

class PngImage {
public:
    struct Rgba {
        uint8_t r, g, b, a;
    };

    struct Size {
        int width;
        int height;
    };

    // Raises an error naming the file when it cannot be read or decoded.
    static PngImage read(const std::filesystem::path& file);
    static PngImage decode(std::span<const uint8_t> bytes, const std::filesystem::path& file);
    // The top-left part of the picture, at most `part` (as much as there is):
    // for a reader that uses no more, the rest is checked but not kept.
    static PngImage decode(std::span<const uint8_t> bytes, const std::filesystem::path& file,
                           Size part);
    // The picture's size from its header alone, with decode's errors for a
    // header it would refuse.
    static Size size(std::span<const uint8_t> bytes, const std::filesystem::path& file);

    int width() const { return _width; }
    int height() const { return _height; }
    Rgba pixel(int x, int y) const;

    // Pictures are capped per side so that a damaged header cannot ask for a
    // huge buffer.
    static constexpr int MAX_SIDE = 8192;

private:
    PngImage(int width, int height, std::vector<uint8_t> rgba)
        : _width(width), _height(height), _rgba(std::move(rgba)) {}

    int _width;
    int _height;
    std::vector<uint8_t> _rgba;
};

} // namespace romtool
