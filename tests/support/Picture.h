#pragma once

// Pictures of palette indices as text, for pixel-exact golden grids: one
// character per pixel, '.' for 0, '1'..'9' for 1..9, 'a'..'z' for 10..35,
// 'A'..'Z' for 36..61 and '#' for anything larger. A picture is its rows, each
// ending in '\n', so a failed comparison shows the two grids line by line:
//
//     EXPECT_EQ(test::picture(bitmap), test::grid({
//         ".33.",
//         "3..3",
//     }));

#include "morv/Bitmap.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test {

char pixelChar(int32_t value);
// The value a character stands for; '#' and unknown characters throw.
int32_t pixelValue(char c);

std::string picture(const morv::Bitmap& bitmap);
// Bytes laid out as rows of the given width (a sprite frame, a tile sheet).
std::string picture(std::span<const uint8_t> bytes, int32_t width);

// The expected picture: the rows joined, each ending in '\n'.
std::string grid(std::initializer_list<std::string_view> rows);

// Bytes from rows of characters, row after row.
std::vector<uint8_t> pixels(std::initializer_list<std::string_view> rows);
// A bitmap as wide as the first row holding the rows' pixels.
morv::Bitmap bitmap(std::initializer_list<std::string_view> rows);

} // namespace test
