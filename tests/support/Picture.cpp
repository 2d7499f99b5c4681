/*
 * Converts between palette indices and text pictures, in both directions. pixelChar and pixelValue
 * are inverse mappings over 0..61. picture() lays bytes out as rows ending in '\n'. pixels() and
 * bitmap() turn rows of characters back into bytes, with bitmap() first checking that every row
 * has the same length.
 */
#include "tests/support/Picture.h"

#include <algorithm>
#include <stdexcept>

namespace test {

// Examples: 10 gives 'a', 36 gives 'A', and 62, like any negative value, gives '#'.
char pixelChar(int32_t value) {
    if (value == 0) {
        return '.';
    }
    if (value >= 1 && value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value >= 10 && value <= 35) {
        return static_cast<char>('a' + (value - 10));
    }
    if (value >= 36 && value <= 61) {
        return static_cast<char>('A' + (value - 36));
    }
    return '#';
}

int32_t pixelValue(char c) {
    if (c == '.') {
        return 0;
    }
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 36;
    }
    // '#' ends up here as well, since it stands for no single value.
    throw std::invalid_argument(std::string("no pixel value for '") + c + "'");
}

std::string picture(std::span<const uint8_t> bytes, int32_t width) {
    std::string out;
    if (width <= 0) {
        return out;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += pixelChar(bytes[i]);
        // A row ends after every width bytes, and a short last row also ends in '\n': six bytes at
        // width 4 give "xxxx\nxx\n".
        if ((i + 1) % static_cast<size_t>(width) == 0) {
            out += '\n';
        }
    }
    if (bytes.size() % static_cast<size_t>(width) != 0) {
        out += '\n';
    }
    return out;
}

std::string picture(const morv::Bitmap& bitmap) {
    return picture(bitmap.data(), bitmap.width());
}

std::string grid(std::initializer_list<std::string_view> rows) {
    std::string out;
    for (std::string_view row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

std::vector<uint8_t> pixels(std::initializer_list<std::string_view> rows) {
    std::vector<uint8_t> out;
    for (std::string_view row : rows) {
        for (char c : row) {
            out.push_back(static_cast<uint8_t>(pixelValue(c)));
        }
    }
    return out;
}

morv::Bitmap bitmap(std::initializer_list<std::string_view> rows) {
    // An empty list of rows gives a 0 x 0 bitmap.
    const auto width = rows.size() == 0 ? 0 : static_cast<int32_t>(rows.begin()->size());
    for (std::string_view row : rows) {
        if (static_cast<int32_t>(row.size()) != width) {
            throw std::invalid_argument("rows of a bitmap picture differ in length");
        }
    }
    morv::Bitmap result(width, static_cast<int32_t>(rows.size()));
    // Every row has been checked to hold width characters, so there are exactly width times the
    // row count bytes.
    const std::vector<uint8_t> bytes = pixels(rows);
    std::copy(bytes.begin(), bytes.end(), result.data().begin());
    return result;
}

} // namespace test
