#pragma once

// Image: a plain picture of 0xAARRGGBB pixels, row by row from the top left,
// for frames a person or a test looks at.

#include <cstdint>
#include <vector>

namespace kit::headless {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

} // namespace kit::headless
