/*
 * Writes test inputs into a fresh temporary directory and removes it, with its contents, when the
 * fixture is destroyed. Plain pictures go through libpng's simplified writer. Other PNGs are
 * assembled by hand, chunk by chunk with their CRCs, so tests can insert extra chunks or short
 * data. Palette pictures use libpng's full writer. WAV bytes are a hand-built 44-byte RIFF header
 * followed by the data.
 */
#include "tests/support/PackFixture.h"

#include "morv/tools/Zlib.h"
#include "tests/support/RomFixtures.h"

#include <png.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

namespace test::pack {

PackFixture::PackFixture() {
    std::random_device seed;
    // Two random_device draws in the name make it unlikely that two fixtures share a directory.
    _dir = std::filesystem::temp_directory_path() /
           ("romtool-pack-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(_dir);
}

PackFixture::~PackFixture() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(_dir, ignored);
}

void PackFixture::writeText(std::string_view name, std::string_view text) const {
    writeBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void PackFixture::writeBytes(std::string_view name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path file = path(name);
    // Names may include subfolders, which are created first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

void PackFixture::writePng(std::string_view name, int width, int height,
                           const std::vector<Rgba>& pixels) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::filesystem::path file = path(name);
    std::filesystem::create_directories(file.parent_path());
    // A row stride of 0 tells libpng that rows are packed with no padding, so `pixels` must hold
    // width × height entries.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error(std::string("cannot write test PNG: ") + image.message);
    }
}

void PackFixture::writeFilledPng(std::string_view name, int width, int height, Rgba colour) const {
    writePng(name, width, height, std::vector<Rgba>(static_cast<size_t>(width * height), colour));
}

namespace {

// A PNG file of those chunks: the header of a non-interlaced picture of that
// colour type, the `extra` chunks, then `idat` as its one data chunk.
std::vector<uint8_t> pngFile(int width, int height, uint8_t colourType,
                             const std::vector<uint8_t>& idat,
                             const std::vector<PngChunk>& extra = {}) {
    // The PNG signature.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png.push_back(static_cast<uint8_t>(v >> shift));
        }
    };
    // The CRC covers the type and data but not the length, hence `start` is taken after the length
    // is written.
    const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(static_cast<uint32_t>(data.size()));
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        be32(static_cast<uint32_t>(
            crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
    };
    std::vector<uint8_t> header;
    for (const int side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<uint8_t>(side >> shift));
        }
    }
    // Bit depth 8, then compression, filter and interlace methods, all 0.
    header.insert(header.end(), {8, colourType, 0, 0, 0}); // 8 bits, no interlace
    chunk("IHDR", header);
    for (const PngChunk& c : extra) {
        chunk(c.type.c_str(), c.data);
    }
    chunk("IDAT", idat);
    chunk("IEND", {});
    return png;
}

} // namespace

void PackFixture::writeBlackPng(std::string_view name, int width, int height) const {
    // 8-bit grey; each row is the filter byte 0 and its pixels, all 0.
    writeBytes(name, pngFile(width, height, 0,
                             test::rom::deflatedWithZeros({}, static_cast<size_t>(width + 1) *
                                                                  static_cast<size_t>(height))));
}

// The same black grey picture as writeBlackPng, returned as bytes, with `chunks` placed between
// IHDR and IDAT.
std::vector<uint8_t> blackPngWith(int width, int height, const std::vector<PngChunk>& chunks) {
    return pngFile(width, height, 0,
                   test::rom::deflatedWithZeros({}, static_cast<size_t>(width + 1) *
                                                        static_cast<size_t>(height)),
                   chunks);
}

std::vector<uint8_t> palettePng(int width, int height, const std::vector<Rgba>& palette,
                                const std::vector<uint8_t>& indices, int bitDepth,
                                bool interlaced) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The write callback appends to `out`; no flush function is given.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t count) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + count);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, PNG_COLOR_TYPE_PALETTE,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    bool transparent = false;
    for (const Rgba& c : palette) {
        colours.push_back({c.r, c.g, c.b});
        alphas.push_back(c.a);
        // tRNS is written only if some entry is not fully opaque, and it then lists an alpha for
        // every entry.
        transparent = transparent || c.a != 255;
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (transparent) {
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    // Turns off libpng's check for indices beyond the palette, so such indices are written as
    // given.
    png_set_check_for_invalid_index(png, 0);
    png_write_info(png, info);
    // Indices come one per byte; packing squeezes them to bitDepth bits, so at depth 2 four pixels
    // share a byte.
    png_set_packing(png);
    // Copied because libpng wants non-const row pointers; `indices` must hold width × height
    // bytes, one row of `width` after another.
    std::vector<uint8_t> pixels = indices;
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void PackFixture::writeTextLadenPng(std::string_view name) const {
    // The zTXt data holds the keyword, a null separator and compression method 0. The explicit
    // length of 9 keeps both embedded nulls.
    const std::string head("Comment\0\0", 9); // the keyword, then deflate
    PngChunk text{"zTXt", std::vector<uint8_t>(head.begin(), head.end())};
    // 7,900,000 repeated bytes deflate to little. With 100 copies of the chunk, the 4×4 picture
    // carries 790,000,000 bytes of text once inflated.
    const std::vector<uint8_t> deflated =
        morv::tools::Zlib::deflate(std::vector<uint8_t>(7900000, 'a'));
    text.data.insert(text.data.end(), deflated.begin(), deflated.end());
    writeBytes(name, blackPngWith(4, 4, std::vector<PngChunk>(100, text)));
}

void PackFixture::writeTruncatedPng(std::string_view name, int width, int height) const {
    // RGBA, with the pixels of a few bytes of the first row.
    writeBytes(name, pngFile(width, height, 6, test::rom::deflatedWithZeros({}, 10)));
}

void PackFixture::writePalette() const {
    // A GIMP palette text file with three colours: black, red and white.
    writeText("palette.gpl", "GIMP Palette\nName: Test\n#\n  0   0   0 black\n"
                             "255   0   0 red\n255 255 255 white\n");
}

void PackFixture::writeSparse(std::string_view name, const std::vector<uint8_t>& head,
                              uintmax_t size) const {
    writeBytes(name, head);
    // Grows or cuts the file to `size` bytes; any bytes added after `head` read as zero.
    std::filesystem::resize_file(path(name), size);
}

std::vector<uint8_t> wav(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out =
        wavHeader(formatTag, channels, rate, bits, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> wavHeader(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                               uint32_t dataBytes) {
    std::vector<uint8_t> out;
    const auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<uint8_t>(t[i]));
        }
    };
    // The bytes per sample frame; for example, 2 channels of 16 bits give 4.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    tag("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt header (8) and body
    // (16), the data header (8) and the data.
    u32(4 + 8 + 16 + 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(formatTag);
    u16(channels);
    u32(rate);
    // The byte rate: samples per second times bytes per frame.
    u32(rate * block);
    u16(block);
    u16(bits);
    tag("data");
    u32(dataBytes);
    return out;
}

} // namespace test::pack
