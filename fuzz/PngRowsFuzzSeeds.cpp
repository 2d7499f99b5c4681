// png_rows_fuzz_seeds DIR: writes the shipped cartridge's pictures into DIR
// as seeds for png_rows_fuzz, and small PNGs written here with libpng of
// every colour type and bit depth, interlaced or not, with transparency,
// text and an ICC profile, so that mutations start from each of the
// reader's conversions.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct Picture {
    const char* name;
    int colourType;
    int bitDepth;
    int interlace;
    bool transparency;
    bool chunks; // text, compressed text and an ICC profile before the pixels
};

void append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void noFlush(png_structp) {}

// The smallest ICC profile libpng accepts for the picture's colour space:
// a header and no tags.
std::vector<png_byte> profileFor(int colourType) {
    std::vector<png_byte> profile(132, 0);
    const auto put = [&](size_t at, const char* text) {
        for (size_t i = 0; i < 4; ++i) {
            profile[at + i] = static_cast<png_byte>(text[i]);
        }
    };
    profile[3] = 132;  // its length
    profile[8] = 0x02; // version 2.1
    profile[9] = 0x10;
    put(12, "mntr");
    put(16, (colourType & PNG_COLOR_MASK_COLOR) != 0 ? "RGB " : "GRAY");
    put(20, "XYZ ");
    put(36, "acsp");
    const png_byte d50[12] = {0, 0, 0xF6, 0xD6, 0, 1, 0, 0, 0, 0, 0xD3, 0x2D};
    std::copy(std::begin(d50), std::end(d50), profile.begin() + 68);
    return profile;
}

// A picture of 5 x 3 pixels of varied samples, or nothing when libpng
// refuses to write it. The frame that libpng may leave by longjmp holds
// nothing to destroy: every buffer is made before it.
std::vector<uint8_t> write(const Picture& p, bool profile) {
    constexpr int WIDTH = 5;
    constexpr int HEIGHT = 3;
    std::vector<uint8_t> out;
    std::vector<png_byte> icc = profileFor(p.colourType);
    std::vector<png_byte> row(64);
    png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 255, 255}};
    png_byte alpha[2] = {0, 128};
    png_color_16 grey{0, 1, 1, 1, 1};
    char key[] = "Comment";
    char value[] = "a text the reader does not use, 0123456789 0123456789";
    png_text text[2] = {};
    text[0] = {PNG_TEXT_COMPRESSION_NONE, key, value, sizeof value - 1, 0, nullptr, nullptr};
    text[1] = {PNG_TEXT_COMPRESSION_zTXt, key, value, sizeof value - 1, 0, nullptr, nullptr};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, noFlush);
    png_set_IHDR(png, info, WIDTH, HEIGHT, p.bitDepth, p.colourType, p.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (p.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, std::min(4, 1 << p.bitDepth));
        if (p.transparency) {
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    } else if (p.transparency) {
        png_set_tRNS(png, info, nullptr, 0, &grey);
    }
    if (p.chunks) {
        png_set_text(png, info, text, 2);
        if (profile) {
            png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE, icc.data(),
                         static_cast<png_uint_32>(icc.size()));
        }
    }
    png_write_info(png, info);
    const size_t rowBytes = std::min(png_get_rowbytes(png, info), row.size());
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < HEIGHT; ++y) {
            for (size_t i = 0; i < rowBytes; ++i) {
                const auto sample = static_cast<png_byte>(i * 37 + static_cast<size_t>(y) * 11);
                // Palette indices within the palette's 4 colours.
                row[i] = p.colourType != PNG_COLOR_TYPE_PALETTE ? sample
                         : p.bitDepth == 8                      ? sample & 3
                                                                : sample & 0x55;
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool save(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_rows_fuzz_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::filesystem::path cartridge = SKARNEL_CARTRIDGE_DIR;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cartridge, error)) {
        if (entry.path().extension() == ".png") {
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                break;
            }
        }
    }
    if (error) {
        std::fprintf(stderr, "png_rows_fuzz_seeds: %s\n", error.message().c_str());
        return 1;
    }
    const Picture pictures[] = {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false, false},
        {"grey2_trns", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, true, false},
        {"grey4_adam7", PNG_COLOR_TYPE_GRAY, 4, PNG_INTERLACE_ADAM7, false, false},
        {"grey8_chunks", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false, true},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, false, false},
        {"grey_alpha8_adam7", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_ADAM7, false, false},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, PNG_INTERLACE_NONE, false, false},
        {"palette2_trns_adam7", PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_ADAM7, true, false},
        {"palette8_trns", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true, true},
        {"rgb8_trns", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true, false},
        {"rgb16_adam7", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7, false, false},
        {"rgba8_adam7_chunks", PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7, false, true},
    };
    for (const Picture& p : pictures) {
        // Without the profile where libpng will not write this one.
        std::vector<uint8_t> png = write(p, true);
        if (png.empty()) {
            png = write(p, false);
        }
        if (png.empty() || !save(dir / (std::string(p.name) + ".png"), png)) {
            std::fprintf(stderr, "png_rows_fuzz_seeds: cannot write %s\n", p.name);
            return 1;
        }
    }
    return 0;
}
