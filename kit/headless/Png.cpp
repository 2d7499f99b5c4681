/*
 * Converts between Image's packed 0xAARRGGBB pixels and the byte order R, G, B, A of libpng's
 * simplified API. readPng checks the header against BitmapData's limits before it allocates the
 * pixel buffer. On any libpng failure, the message is copied and the libpng state is freed, then
 * Error is raised.
 */
#include "kit/headless/Png.h"

#include "kit/BitmapData.h"
#include "kit/Error.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::headless {

void writePng(const Image& image, const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Each pixel takes four bytes, in the order red, green, blue, alpha.
    std::vector<png_byte> bytes(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        bytes[i * 4 + 0] = static_cast<png_byte>(p >> 16);
        bytes[i * 4 + 1] = static_cast<png_byte>(p >> 8);
        bytes[i * 4 + 2] = static_cast<png_byte>(p);
        bytes[i * 4 + 3] = static_cast<png_byte>(p >> 24);
    }
    // A row stride of 0 lets libpng work the stride out from the width and the format.
    if (png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw Error("Cannot write PNG file " + path + ": " + reason);
    }
}

Image readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw Error("Cannot read PNG file " + path + ": " + reason);
    }
    // The 64-bit product keeps a check such as 60,000 × 60,000 from wrapping in 32 bits.
    if (png.width == 0 || png.height == 0 || png.width > BitmapData::MAX_SIDE ||
        png.height > BitmapData::MAX_SIDE ||
        std::int64_t{png.width} * png.height > BitmapData::MAX_PIXELS) {
        png_image_free(&png);
        throw Error("PNG file too large: " + path);
    }
    // Setting the format after the header is read makes libpng convert any colour type and bit
    // depth to 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw Error("Cannot read PNG file " + path + ": " + reason);
    }
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // Bytes 12, 34, 56, FF (hex) become 0xFF123456.
        image.pixels[i] = static_cast<std::uint32_t>(bytes[i * 4 + 3]) << 24 |
                          static_cast<std::uint32_t>(bytes[i * 4 + 0]) << 16 |
                          static_cast<std::uint32_t>(bytes[i * 4 + 1]) << 8 |
                          static_cast<std::uint32_t>(bytes[i * 4 + 2]);
    }
    return image;
}

} // namespace kit::headless
