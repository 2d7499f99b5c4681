// Feeds arbitrary bytes, their chunks' CRCs mended (PngCrcs.h), to the PNG
// row reader the packer and maprender decode pictures with, and to the
// picture reader's size check and a decode of the top-left corner. Their
// errors (morv::Error) are the expected outcome of bad input; anything else
// that escapes, a sanitizer report, a leak, an allocation past the fuzzer's
// limit, or a row outside the picture its header gives, is a bug.

#include "fuzz/PngCrcs.h"
#include "morv/Error.h"
#include "tools/pack/PngImage.h"
#include "tools/pack/PngRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Every row lies inside the picture and fills each pixel once per pass.
void readRows(const std::vector<uint8_t>& png) {
    romtool::PngRows rows(png, "fuzz.png");
    const int64_t width = rows.width();
    const int64_t height = rows.height();
    require(width >= 1 && height >= 1);
    int64_t pixels = 0;
    rows.read([&](const romtool::PngRows::Row& row) {
        require(row.y >= 0 && row.y < height && row.first >= 0 && row.step >= 1 && row.count >= 1 &&
                row.rgba != nullptr);
        require(row.first + static_cast<int64_t>(row.step) * (row.count - 1) < width);
        pixels += row.count;
    });
    require(pixels == width * height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    fuzz::mendPngCrcs(png);
    try {
        readRows(png);
    } catch (const morv::Error&) {
    }
    try {
        const romtool::PngImage::Size whole = romtool::PngImage::size(png, "fuzz.png");
        const romtool::PngImage corner = romtool::PngImage::decode(png, "fuzz.png", {16, 16});
        require(corner.width() == std::min(whole.width, 16) &&
                corner.height() == std::min(whole.height, 16));
    } catch (const morv::Error&) {
    }
    return 0;
}
