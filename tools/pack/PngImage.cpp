/*
 * Gets a PNG's size from its header alone through PngRows, and decodes it into an 8-bit RGBA
 * buffer. Decoding uses two readers over the same bytes: the first reads every row and discards
 * them, so damage is found before the buffer is allocated. The second copies the rows, trimmed to
 * the requested part, into place, placing interlaced passes by their start column and step.
 */
#include "tools/pack/PngImage.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/pack/FileBytes.h"
#include "tools/pack/PngRows.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace romtool {

namespace {

// The header read, with the errors of a picture too large or empty.
PngImage::Size checkedSize(const PngRows& rows, const std::filesystem::path& file) {
    // Refuses a picture with a side of zero or more than 8192 pixels.
    if (rows.width() < 1 || rows.height() < 1 || rows.width() > PngImage::MAX_SIDE ||
        rows.height() > PngImage::MAX_SIDE) {
        throw morv::Error(morv::tools::printable(file.string()) + ": picture of " +
                          std::to_string(rows.width()) + " x " + std::to_string(rows.height()) +
                          " pixels is not supported");
    }
    return {rows.width(), rows.height()};
}

} // namespace

PngImage PngImage::read(const std::filesystem::path& file) {
    return decode(FileBytes::read(file), file);
}

PngImage::Size PngImage::size(std::span<const uint8_t> bytes, const std::filesystem::path& file) {
    return checkedSize(PngRows(bytes, file), file);
}

PngImage PngImage::decode(std::span<const uint8_t> bytes, const std::filesystem::path& file) {
    return decode(bytes, file, {MAX_SIDE, MAX_SIDE});
}

PngImage PngImage::decode(std::span<const uint8_t> bytes, const std::filesystem::path& file,
                          Size part) {
    // Every row is read once before the picture is allocated, so that the
    // file is known to hold its pixels; a second reader then keeps them.
    PngRows check(bytes, file);
    const Size size = checkedSize(check, file);
    // A damaged file throws from here, before the buffer below is allocated.
    check.read([](const PngRows::Row&) {});
    // For example, asking for 100 x 50 of a 64 x 64 picture gives 64 x 50.
    const int width = std::clamp(part.width, 0, size.width);
    const int height = std::clamp(part.height, 0, size.height);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    PngRows(bytes, file).read([&](const PngRows::Row& row) {
        // Rows below the requested part are still read by the reader but not kept.
        if (row.y >= height) {
            return;
        }
        uint8_t* line = rgba.data() + static_cast<size_t>(row.y) * static_cast<size_t>(width) * 4;
        if (row.step == 1) {
            // Trimmed at the right edge; when first is past the width, the count goes negative and
            // nothing is copied.
            const int count = std::min(row.count, width - row.first);
            std::memcpy(line + static_cast<size_t>(row.first) * 4, row.rgba,
                        static_cast<size_t>(std::max(count, 0)) * 4);
            return;
        }
        // Pixel i of a pass sits at first + i * step: first 4 and step 8 give columns 4, 12, 20.
        for (int i = 0, x = row.first; i < row.count && x < width; ++i, x += row.step) {
            std::memcpy(line + static_cast<size_t>(x) * 4, row.rgba + static_cast<size_t>(i) * 4,
                        4);
        }
    });
    return PngImage(width, height, std::move(rgba));
}

PngImage::Rgba PngImage::pixel(int x, int y) const {
    // For example, (3, 2) in a picture 10 wide starts at (2 * 10 + 3) * 4 = 92. at() throws when
    // that is past the buffer.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + x) * 4;
    return {_rgba.at(at), _rgba.at(at + 1), _rgba.at(at + 2), _rgba.at(at + 3)};
}

} // namespace romtool
