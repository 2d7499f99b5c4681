/*
 * Turns a bitmap of palette indices into a headless image of 32-bit pixels, row by row from the
 * top and left to right within each row. It also writes such an image as a PNG, but only when
 * SKARNEL_FRAME_DIR names a folder.
 */
#include "tests/support/FrameImage.h"

#include "morv/Bitmap.h"
#include "morv/Palette.h"

#include "kit/headless/Png.h"

#include <cstdlib>

namespace test {

kit::headless::Image frameImage(const morv::Bitmap& bitmap, const morv::Palette& palette) {
    kit::headless::Image image{bitmap.width(), bitmap.height(), {}};
    image.pixels.reserve(static_cast<size_t>(bitmap.width()) *
                         static_cast<size_t>(bitmap.height()));
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            // A missing palette entry becomes 0. Otherwise the colour's hash supplies the low bits
            // and the top byte is forced to 0xFF, so every colour the palette finds is opaque.
            const morv::Color32* colour = palette.get(bitmap.get(x, y));
            image.pixels.push_back(
                colour == nullptr ? 0u : 0xFF000000u | static_cast<uint32_t>(colour->hash));
        }
    }
    return image;
}

void saveFrame(const kit::headless::Image& image, const std::string& name) {
    const char* folder = std::getenv("SKARNEL_FRAME_DIR");
    // An unset variable and an empty one both mean that nothing is written.
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    kit::headless::writePng(image, std::string(folder) + "/" + name + ".png");
}

} // namespace test
