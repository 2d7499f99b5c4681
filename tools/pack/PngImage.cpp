#include "tools/pack/PngImage.h"

#include "morv/Error.h"
#include "tools/pack/FileBytes.h"

#include <png.h>

#include <string>

namespace romtool {

namespace {

// Frees libpng's state on every way out.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

// Reads the header into image; raises the errors for a file decode refuses
// before its pixels.
void beginRead(png_image& image, std::span<const uint8_t> bytes,
               const std::filesystem::path& file) {
    const auto fail = [&](const std::string& what) {
        return morv::Error(file.string() + ": " + what);
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw fail(std::string("not a readable PNG (") + image.message + ")");
    }
    if (image.format & PNG_FORMAT_FLAG_LINEAR) {
        throw fail("16-bit PNGs are not supported: save it with 8 bits per channel");
    }
    if (image.width == 0 || image.height == 0 || image.width > PngImage::MAX_SIDE ||
        image.height > PngImage::MAX_SIDE) {
        throw fail("picture of " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " pixels is not supported");
    }
}

} // namespace

PngImage PngImage::read(const std::filesystem::path& file) {
    return decode(FileBytes::read(file), file);
}

PngImage::Size PngImage::size(std::span<const uint8_t> bytes, const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    beginRead(image, bytes, file);
    return {static_cast<int>(image.width), static_cast<int>(image.height)};
}

PngImage PngImage::decode(std::span<const uint8_t> bytes, const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    beginRead(image, bytes, file);
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        throw morv::Error(file.string() + ": damaged PNG (" + image.message + ")");
    }
    return PngImage(static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgba));
}

PngImage::Rgba PngImage::pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(_width) + x) * 4;
    return {_rgba.at(at), _rgba.at(at + 1), _rgba.at(at + 2), _rgba.at(at + 3)};
}

} // namespace romtool
