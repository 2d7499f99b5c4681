#pragma once

// BytesTools: reads, writes and rectangle copies on byte buffers laid out as
// grids of a given row width (the layout of a bitmap's pixels).

#include <cstdint>
#include <span>
#include <vector>

namespace morv::tools {

class BytesTools {
public:
    // The byte at x + y * width; 0 outside the buffer.
    static int32_t getxy(std::span<const uint8_t> bytes, int32_t width, int32_t x, int32_t y);
    // Stores the low 8 bits of value at x + y * width; a position outside the
    // buffer is ignored.
    static void setxy(std::span<uint8_t> bytes, int32_t width, int32_t x, int32_t y, int32_t value);
    // The w x h rectangle whose top-left cell is (x, y), rows one after
    // another, bytesPerPixel bytes per cell. A row that does not lie wholly
    // inside bytes raises "OutsideBounds".
    static std::vector<uint8_t> copyRect(std::span<const uint8_t> bytes, int32_t width, int32_t x,
                                         int32_t y, int32_t w, int32_t h,
                                         int32_t bytesPerPixel = 1);
};

} // namespace morv::tools
