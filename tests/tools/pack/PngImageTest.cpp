#include "tools/pack/PngImage.h"

#include "morv/tools/Zlib.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"
#include "tools/pack/FileBytes.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using romtool::PngImage;
using test::errorOf;
using Bytes = std::vector<uint8_t>;

// A PNG of any 8-bit-or-less colour type, written with libpng's own writer.
struct Format {
    const char* what;
    int colourType;
    int bitDepth;
    int width = 13; // odd sizes, so that the interlace passes end part-way
    int height = 11;
    bool transparent = false; // a tRNS chunk
    bool interlaced = false;
    double gamma = 0; // a gAMA chunk of that gamma, unless 0
};

void append(png_structp png, png_bytep data, size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

Bytes pngOf(const Format& f) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(f.width), static_cast<png_uint_32>(f.height),
                 f.bitDepth, f.colourType, f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (f.colourType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 1 << f.bitDepth; ++i) {
            palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                               static_cast<png_byte>(i * 101)});
            alphas.push_back(static_cast<png_byte>(i * 53));
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (f.transparent) {
        png_color_16 key{};
        key.red = key.gray = 1;
        key.green = 2;
        key.blue = 3;
        png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(),
                     static_cast<int>(alphas.size()), &key);
    }
    if (f.gamma != 0) {
        png_set_gAMA(png, info, f.gamma);
    }
    png_write_info(png, info);
    // Pseudo-random bytes: every sample value a depth allows, the tRNS key among them.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(static_cast<size_t>(f.height), Bytes(rowBytes));
    uint32_t seed = 12345;
    for (Bytes& row : rows) {
        for (uint8_t& b : row) {
            seed = seed * 1103515245 + 12345;
            b = static_cast<uint8_t>(seed >> 16);
            if ((seed >> 8 & 7) == 0) {
                b = 1;
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What libpng's simplified reader makes of the bytes: RGBA, or its error.
struct Simplified {
    bool read;
    std::string message;
    Bytes rgba;
};

Simplified simplified(const Bytes& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return {false, image.message, {}};
    }
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        return {false, image.message, {}};
    }
    return {true, "", rgba};
}

void expectPixels(const PngImage& image, const Bytes& rgba, int width, const char* what) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const PngImage::Rgba p = image.pixel(x, y);
            const size_t at = (static_cast<size_t>(y) * width + x) * 4;
            ASSERT_EQ((Bytes{p.r, p.g, p.b, p.a}), Bytes(rgba.begin() + at, rgba.begin() + at + 4))
                << what << ": pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(PngImage, ReadsEveryFormatToThePixelsOfLibpngsSimplifiedReader) {
    const Format formats[] = {
        {"palette, 1 bit", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette, 2 bits", PNG_COLOR_TYPE_PALETTE, 2},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette, 8 bits", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, 13, 11, true},
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey, 2 bits, a transparent key", PNG_COLOR_TYPE_GRAY, 2, 13, 11, true},
        {"grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4},
        {"grey, 8 bits", PNG_COLOR_TYPE_GRAY, 8},
        {"grey, 8 bits, a transparent key", PNG_COLOR_TYPE_GRAY, 8, 13, 11, true},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"RGB", PNG_COLOR_TYPE_RGB, 8},
        {"RGB, a transparent key", PNG_COLOR_TYPE_RGB, 8, 13, 11, true},
        {"RGBA", PNG_COLOR_TYPE_RGBA, 8},
        {"RGB of gamma 1.0", PNG_COLOR_TYPE_RGB, 8, 13, 11, false, false, 1.0},
        {"RGBA of gamma 1.0", PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, false, 1.0},
        {"interlaced palette", PNG_COLOR_TYPE_PALETTE, 8, 13, 11, true, true},
        {"interlaced grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1, 13, 11, false, true},
        {"interlaced RGBA", PNG_COLOR_TYPE_RGBA, 8, 13, 11, false, true},
        // Passes without a column or a row.
        {"interlaced, 1 x 1", PNG_COLOR_TYPE_RGB, 8, 1, 1, false, true},
        {"interlaced, 3 x 2", PNG_COLOR_TYPE_GRAY_ALPHA, 8, 3, 2, false, true},
    };
    for (const Format& f : formats) {
        const Bytes bytes = pngOf(f);
        const Simplified expected = simplified(bytes);
        ASSERT_TRUE(expected.read) << f.what << ": " << expected.message;
        EXPECT_EQ(PngImage::size(bytes, "f.png").width, f.width) << f.what;
        const PngImage image = PngImage::decode(bytes, "f.png");
        ASSERT_EQ(image.width(), f.width) << f.what;
        ASSERT_EQ(image.height(), f.height) << f.what;
        expectPixels(image, expected.rgba, f.width, f.what);
        // A part is the top-left corner of the whole, cut to the picture.
        const PngImage part = PngImage::decode(bytes, "f.png", {5, 4});
        ASSERT_EQ(part.width(), std::min(5, f.width)) << f.what;
        ASSERT_EQ(part.height(), std::min(4, f.height)) << f.what;
        expectPixels(part, expected.rgba, f.width, f.what);
        const PngImage wide = PngImage::decode(bytes, "f.png", {100, 1});
        EXPECT_EQ(wide.width(), f.width) << f.what;
        EXPECT_EQ(wide.height(), 1) << f.what;
    }
}

// Damage is refused with libpng's own words, as the simplified reader gives them.
TEST(PngImage, RefusesDamageWithLibpngsMessageAndTheFileNamed) {
    const Bytes good = pngOf({"RGB", PNG_COLOR_TYPE_RGB, 8, 40, 30});
    const Bytes interlaced = pngOf({"RGB", PNG_COLOR_TYPE_RGB, 8, 40, 30, false, true});
    // The IDAT chunk's data starts after the signature, IHDR and the IDAT header.
    const size_t idat = 8 + 25 + 8;
    Bytes badCrc = good;
    badCrc[idat + 10] ^= 0xFF;
    const Bytes sixteen = pngOf({"RGB", PNG_COLOR_TYPE_RGB, 16, 4, 4});
    const struct {
        const char* what;
        Bytes bytes;
        const char* prefix;
    } cases[] = {
        {"not a PNG", Bytes{'n', 'o', 't'}, "not a readable PNG ("},
        {"cut in its header", Bytes(good.begin(), good.begin() + 20), "not a readable PNG ("},
        {"cut in its pixels", Bytes(good.begin(), good.begin() + idat + 40), "damaged PNG ("},
        {"interlaced, cut", Bytes(interlaced.begin(), interlaced.begin() + idat + 40),
         "damaged PNG ("},
        {"a damaged checksum", badCrc, "damaged PNG ("},
    };
    for (const auto& c : cases) {
        const Simplified expected = simplified(c.bytes);
        ASSERT_FALSE(expected.read) << c.what;
        EXPECT_EQ(errorOf([&] { PngImage::decode(c.bytes, "d/f.png"); }),
                  std::string("d/f.png: ") + c.prefix + expected.message + ")")
            << c.what;
    }
    EXPECT_EQ(errorOf([&] { PngImage::size(sixteen, "f.png"); }),
              "f.png: 16-bit PNGs are not supported: save it with 8 bits per channel");
    EXPECT_EQ(errorOf([&] { PngImage::decode(Bytes(16, 'x'), "\x1b]0;t\a.png"); }),
              "\\x1b]0;t\\x07.png: not a readable PNG (Not a PNG file)");
}

// A pixel whose index lies past the palette has no colour: refused wherever
// it is, at every bit depth and in any pass, though libpng would read it as
// black. The palette's last colour is a colour like any other.
TEST(PngImage, RefusesAPixelPastItsPalette) {
    using test::pack::palettePng;
    const std::vector<test::pack::Rgba> three = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 0}};
    Bytes lateInTheLastPass(64, 2);
    lateInTheLastPass[63] = 3;
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"8 bits, the first index past", palettePng(4, 2, three, {0, 1, 2, 0, 1, 3, 0, 0}),
         "d/f.png: pixel (1, 1) has the index 3, past the PNG's palette of 3 colours"},
        {"8 bits, far past", palettePng(2, 1, three, {255, 0}),
         "d/f.png: pixel (0, 0) has the index 255, past the PNG's palette of 3 colours"},
        {"1 bit, a palette of one colour",
         palettePng(9, 1, {{0, 0, 0, 255}}, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 1),
         "d/f.png: pixel (8, 0) has the index 1, past the PNG's palette of 1 colour"},
        {"4 bits, the last pixel", palettePng(3, 3, three, {0, 1, 2, 2, 1, 0, 0, 1, 15}, 4),
         "d/f.png: pixel (2, 2) has the index 15, past the PNG's palette of 3 colours"},
        {"interlaced, the last pixel", palettePng(8, 8, three, lateInTheLastPass, 8, true),
         "d/f.png: pixel (7, 7) has the index 3, past the PNG's palette of 3 colours"},
        {"interlaced, 2 bits", palettePng(5, 5, three, Bytes(25, 3), 2, true),
         "d/f.png: pixel (0, 0) has the index 3, past the PNG's palette of 3 colours"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { PngImage::decode(c.bytes, "d/f.png"); }), c.error) << c.what;
        EXPECT_EQ(errorOf([&] {
                      PngImage::decode(c.bytes, "d/f.png", {1, 1});
                  }),
                  c.error)
            << c.what << ": outside the corner kept too";
    }
    for (const bool interlaced : {false, true}) {
        const Bytes last = palettePng(3, 2, three, {2, 2, 1, 0, 1, 2}, 2, interlaced);
        const Simplified expected = simplified(last);
        ASSERT_TRUE(expected.read) << expected.message;
        expectPixels(PngImage::decode(last, "f.png"), expected.rgba, 3, "the last colour");
    }
}

// The file is read to its end, where libpng checks what follows the pixels.
TEST(PngImage, RefusesAFileDamagedAfterItsPixels) {
    const Bytes good = test::pack::palettePng(2, 2, {{1, 2, 3, 255}}, Bytes(4, 0));
    Bytes badEnd = good;
    badEnd.back() ^= 0xFF;
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"cut before its IEND", Bytes(good.begin(), good.end() - 12),
         "f.png: damaged PNG (read beyond end of data)"},
        {"a damaged IEND", badEnd, "f.png: damaged PNG (IEND: CRC error)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { PngImage::decode(c.bytes, "f.png"); }), c.error) << c.what;
    }
    EXPECT_EQ(PngImage::decode(good, "f.png").pixel(1, 1).b, 3);
}

// A header that claims 8192 x 8191 pixels and data for none of them: refused
// after a row, not after the 256 MiB of its picture.
TEST(PngImage, AFileThatClaimsMorePixelsThanItHoldsCostsARow) {
    test::pack::PackFixture fixture;
    fixture.writeTruncatedPng("claims.png", 8192, 8191);
    const Bytes bytes = romtool::FileBytes::read(fixture.path("claims.png"));
    ASSERT_LT(bytes.size(), 100u);
    EXPECT_EQ(PngImage::size(bytes, "claims.png").height, 8191);
    test::HeapMeter meter;
    EXPECT_EQ(errorOf([&] { PngImage::decode(bytes, "claims.png"); }),
              "claims.png: damaged PNG (Not enough image data)");
    EXPECT_LT(meter.peak(), 1 << 20);
}

// The chunks a picture's pixels do not need cost nothing to read: a 4 x 4
// picture of text chunks that inflate to 790 MB, an ICC profile, a suggested
// palette, Exif and chunks libpng does not know, megabytes each, costs its
// header and its pixels, and reads to the same pixels as without them.
TEST(PngImage, ChunksThePixelsDoNotNeedAreNeitherInflatedNorKept) {
    const Bytes deflated = morv::tools::Zlib::deflate(Bytes(7900000, 'a'));
    const Bytes megabyte(1 << 20, 'a');
    const auto joined = [](const std::string& head, const Bytes& body) {
        Bytes data(head.begin(), head.end());
        data.insert(data.end(), body.begin(), body.end());
        return data;
    };
    const auto text = [&](const std::string& head) { return joined(head, deflated); };
    const auto times = [](int n, const test::pack::PngChunk& chunk) {
        return std::vector<test::pack::PngChunk>(static_cast<size_t>(n), chunk);
    };
    const Bytes palette = joined(std::string("p\0\x08", 3), Bytes(6 * 100000, 7));
    const struct {
        const char* what;
        std::vector<test::pack::PngChunk> chunks;
    } cases[] = {
        {"zTXt", times(100, {"zTXt", text(std::string("Comment\0\0", 9))})},
        {"compressed iTXt", times(100, {"iTXt", text(std::string("Comment\0\1\0\0\0", 12))})},
        {"tEXt", times(8, {"tEXt", joined(std::string("Comment\0", 8), megabyte)})},
        {"iCCP", times(1, {"iCCP", text(std::string("sRGB\0\0", 6))})},
        {"sPLT", times(8, {"sPLT", palette})},
        {"eXIf", times(1, {"eXIf", megabyte})},
        {"an unknown chunk", times(8, {"prVt", megabyte})},
    };
    const Bytes plainBytes = test::pack::blackPngWith(4, 4, {});
    int64_t plainPeak = 0;
    const PngImage plain = [&] {
        test::HeapMeter meter;
        PngImage image = PngImage::decode(plainBytes, "plain.png");
        plainPeak = meter.peak();
        return image;
    }();
    for (const auto& c : cases) {
        const Bytes bytes = test::pack::blackPngWith(4, 4, c.chunks);
        test::HeapMeter meter;
        const PngImage image = PngImage::decode(bytes, "chunks.png");
        EXPECT_LE(meter.peak(), plainPeak) << c.what << ": the picture alone takes " << plainPeak;
        ASSERT_EQ(image.width(), 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(image.pixel(x, y).a, plain.pixel(x, y).a);
                EXPECT_EQ(image.pixel(x, y).r, plain.pixel(x, y).r);
            }
        }
    }
}

// A chunk that claims more than the file holds costs nothing either: a text
// chunk whose length says 620 MB, in a file of a few dozen bytes, is refused
// as damaged without its claim being allocated.
TEST(PngImage, AChunkThatClaimsMoreThanTheFileHoldsIsNotAllocated) {
    const Bytes whole = test::pack::blackPngWith(4, 4, {});
    // The signature and the header chunk (8 + 25 bytes), then the claim.
    Bytes bytes(whole.begin(), whole.begin() + 33);
    const uint32_t claim = 620000000;
    for (const int shift : {24, 16, 8, 0}) {
        bytes.push_back(static_cast<uint8_t>(claim >> shift));
    }
    const std::string head("tEXtComment\0abc", 15);
    bytes.insert(bytes.end(), head.begin(), head.end());
    test::HeapMeter meter;
    EXPECT_EQ(errorOf([&] { PngImage::decode(bytes, "claims.png"); }).rfind("claims.png: ", 0), 0u);
    EXPECT_LT(meter.peak(), 1 << 20);
}

} // namespace
