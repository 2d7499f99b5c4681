/*
 * Converts a decoded PNG into palette indices pixel by pixel, in row order. Fully transparent
 * pixels become 0, whatever their colour. Opaque pixels become their exact palette index. Any
 * other alpha, or a colour the palette does not return a non-zero index for, stops with an error
 * giving the file and the pixel.
 */
#include "tools/pack/IndexedImage.h"

#include "morv/Error.h"
#include "morv/tools/Printable.h"
#include "tools/pack/Hex.h"

#include <string>

namespace romtool {

IndexedImage IndexedImage::of(const PngImage& png, const PaletteFile& palette,
                              const std::filesystem::path& file) {
    std::vector<uint8_t> pixels;
    // Multiplied as size_t, so a large width times height does not overflow int.
    pixels.reserve(static_cast<size_t>(png.width()) * static_cast<size_t>(png.height()));
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const PngImage::Rgba p = png.pixel(x, y);
            // The message is built only when a pixel is refused, not for every pixel.
            const auto where = [&] {
                return morv::tools::printable(file.string()) + ": pixel (" + std::to_string(x) +
                       ", " + std::to_string(y) + ")";
            };
            if (p.a == 0) {
                pixels.push_back(0);
                continue;
            }
            if (p.a != 255) {
                throw morv::Error(where() + " is partly transparent (alpha " + std::to_string(p.a) +
                                  "); pixels must be opaque or fully transparent");
            }
            // r 0x12, g 0x34, b 0x56 packs to 0x123456, the form indexOf takes.
            const uint32_t rgb = static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b);
            const int index = palette.indexOf(rgb);
            // Index 0 is kept for transparency, so a zero result counts as a colour outside the
            // palette.
            if (index == 0) {
                throw morv::Error(where() + " has the colour " + Hex::colour(rgb) +
                                  ", which is not in the palette");
            }
            pixels.push_back(static_cast<uint8_t>(index));
        }
    }
    return IndexedImage(png.width(), png.height(), std::move(pixels));
}

// The result holds w * h bytes, row y first; each byte is read through at().
std::vector<uint8_t> IndexedImage::region(int x, int y, int w, int h) const {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col) {
            out.push_back(at(col, row));
        }
    }
    return out;
}

} // namespace romtool
