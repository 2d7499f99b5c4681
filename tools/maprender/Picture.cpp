/*
 * Holds an 8-bit RGBA picture as one byte vector, row by row, with four bytes per pixel. blend
 * draws a colour over a pixel and drops points outside the picture. frame uses blend to outline a
 * rectangle, visiting only the part that falls inside. scaled enlarges the picture by repeating
 * each pixel within the size limits, and write encodes it as PNG through libpng's simplified API
 * inside AtomicFile.
 */
#include "tools/maprender/Picture.h"

#include "morv/Error.h"
#include "morv/tools/AtomicFile.h"
#include "morv/tools/Printable.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace maprender {

Picture::Picture(int width, int height, Rgba fill)
    : _width(width), _height(height),
      _rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    for (size_t i = 0; i < _rgba.size(); i += 4) {
        _rgba[i] = fill.r;
        _rgba[i + 1] = fill.g;
        _rgba[i + 2] = fill.b;
        _rgba[i + 3] = fill.a;
    }
}

Picture::Rgba Picture::at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + x) * 4;
    // vector::at throws std::out_of_range for a pixel outside the buffer.
    return {_rgba.at(i), _rgba.at(i + 1), _rgba.at(i + 2), _rgba.at(i + 3)};
}

void Picture::blend(int x, int y, Rgba c) {
    // Points outside the picture are dropped silently, and a fully transparent colour changes
    // nothing.
    if (x < 0 || y < 0 || x >= _width || y >= _height || c.a == 0) {
        return;
    }
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + x) * 4;
    const auto mix = [&](uint8_t over, uint8_t under) {
        // This is a rounded weighted mean. For example, red 255 at alpha 110 over black gives
        // (255·110 + 0 + 127) / 255 = 110. The stored alpha is then set to opaque.
        return static_cast<uint8_t>((over * c.a + under * (255 - c.a) + 127) / 255);
    };
    _rgba[i] = mix(c.r, _rgba[i]);
    _rgba[i + 1] = mix(c.g, _rgba[i + 1]);
    _rgba[i + 2] = mix(c.b, _rgba[i + 2]);
    _rgba[i + 3] = 255;
}

void Picture::frame(int x, int y, int w, int h, Rgba colour) {
    if (w <= 0 || h <= 0) {
        return;
    }
    // The edges are computed in int64_t so that x + w - 1 cannot overflow int.
    const int64_t right = static_cast<int64_t>(x) + w - 1;
    const int64_t bottom = static_cast<int64_t>(y) + h - 1;
    const auto put = [&](int64_t px, int64_t py) {
        if (px >= 0 && py >= 0 && px < _width && py < _height) {
            blend(static_cast<int>(px), static_cast<int>(py), colour);
        }
    };
    // Only the part inside the picture is walked, so a huge rectangle costs no more.
    const auto clip = [](int64_t v, int64_t size) { return std::clamp<int64_t>(v, -1, size); };
    for (int64_t i = clip(x, _width); i <= clip(right, _width); ++i) {
        put(i, y);
        // A rectangle one row high is drawn only once, since blending twice would double the tint.
        if (bottom != y) {
            put(i, bottom);
        }
    }
    // The side columns skip the top and bottom rows, whose corners the first loop has already
    // drawn.
    for (int64_t j = clip(static_cast<int64_t>(y) + 1, _height); j <= clip(bottom - 1, _height);
         ++j) {
        put(x, j);
        if (right != x) {
            put(right, j);
        }
    }
}

Picture Picture::scaled(int factor) const {
    const int64_t width = static_cast<int64_t>(_width) * factor;
    const int64_t height = static_cast<int64_t>(_height) * factor;
    // The limits are checked in int64_t before the int products at the next line are formed.
    if (factor < 1 || width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_PIXELS) {
        throw morv::Error("cannot scale a picture of " + std::to_string(_width) + " x " +
                          std::to_string(_height) + " pixels by " + std::to_string(factor));
    }
    Picture out(_width * factor, _height * factor, {0, 0, 0, 255});
    for (int y = 0; y < out._height; ++y) {
        for (int x = 0; x < out._width; ++x) {
            // Nearest neighbour: with a factor of 3, output column 7 takes source column 2.
            const Rgba c = at(x / factor, y / factor);
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(out._width) + x) * 4;
            out._rgba[i] = c.r;
            out._rgba[i + 1] = c.g;
            out._rgba[i + 2] = c.b;
            out._rgba[i + 3] = c.a;
        }
    }
    return out;
}

void Picture::write(const std::filesystem::path& file,
                    std::span<const std::filesystem::path> inputs) const {
    // As every tool writes its output: a failed write leaves what was there before.
    morv::tools::AtomicFile::write(
        file,
        [&](std::FILE* stream) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = static_cast<png_uint_32>(_width);
            image.height = static_cast<png_uint_32>(_height);
            image.format = PNG_FORMAT_RGBA;
            // errno is cleared first so that a stale value is not reported as the cause.
            errno = 0;
            // A row stride of 0 lets libpng derive the stride from the width and format.
            if (!png_image_write_to_stdio(&image, stream, 0, _rgba.data(), 0, nullptr)) {
                // errno is saved before png_image_free, which could change it.
                const int error = errno;
                const std::string message = image.message;
                png_image_free(&image);
                // The stream's failure (a full disk, a size limit) is said as
                // every tool says a failed write, with the system's reason.
                if (std::ferror(stream)) {
                    // When the error comes from the stream but errno is 0, EIO is reported
                    // instead.
                    throw morv::Error("cannot write " + morv::tools::printable(file.string()) +
                                      ": " + std::strerror(error != 0 ? error : EIO));
                }
                throw morv::Error(morv::tools::printable(file.string()) +
                                  ": cannot write the PNG (" + message + ")");
            }
        },
        inputs);
}

} // namespace maprender
