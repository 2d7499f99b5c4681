#pragma once

// A scratch folder of cartridge sources for the pack tests: PNGs written with
// libpng, WAV and text files written byte for byte. Removed on destruction.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test::pack {

struct Rgba {
    uint8_t r, g, b, a;
};

class PackFixture {
public:
    PackFixture();
    ~PackFixture();
    PackFixture(const PackFixture&) = delete;
    PackFixture& operator=(const PackFixture&) = delete;

    const std::filesystem::path& dir() const { return _dir; }
    std::filesystem::path path(std::string_view name) const { return _dir / name; }

    void writeText(std::string_view name, std::string_view text) const;
    void writeBytes(std::string_view name, const std::vector<uint8_t>& bytes) const;
    // width x height pixels, row by row.
    void writePng(std::string_view name, int width, int height,
                  const std::vector<Rgba>& pixels) const;
    // A picture filled with one colour.
    void writeFilledPng(std::string_view name, int width, int height, Rgba colour) const;
    // A black picture of 8-bit grey, however large, written without holding
    // its pixels.
    void writeBlackPng(std::string_view name, int width, int height) const;
    // A PNG whose header claims width x height pixels and whose data holds a
    // few bytes of them: a file of less than 100 bytes.
    void writeTruncatedPng(std::string_view name, int width, int height) const;

    // A 4 x 4 black picture with 100 zTXt chunks before its pixels, each
    // inflating to 7.9 MB of text: 770 KB on disk, 790 MB of text.
    void writeTextLadenPng(std::string_view name) const;

    // head, then zeros up to size bytes, which are not written: the file
    // takes no room for them where the file system keeps sparse files.
    void writeSparse(std::string_view name, const std::vector<uint8_t>& head, uintmax_t size) const;

    // The palette file "palette.gpl" with the colours of PALETTE.
    void writePalette() const;
    static constexpr Rgba BLACK{0, 0, 0, 255};
    static constexpr Rgba RED{255, 0, 0, 255};
    static constexpr Rgba WHITE{255, 255, 255, 255};
    static constexpr Rgba CLEAR{0, 0, 0, 0};

private:
    std::filesystem::path _dir;
};

// A chunk of a PNG file: its four-letter type and its data.
struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};
// A black picture of 8-bit grey with `chunks` between its header and its
// pixels, each as given (not checked).
std::vector<uint8_t> blackPngWith(int width, int height, const std::vector<PngChunk>& chunks);

// A palette PNG of bitDepth bits a pixel whose pixels are `indices`, one a
// pixel, row by row, into `palette` (a colour of alpha below 255 gives it a
// tRNS chunk). Written with libpng, its own check of the indices off, so that
// an index may lie past the palette.
std::vector<uint8_t> palettePng(int width, int height, const std::vector<Rgba>& palette,
                                const std::vector<uint8_t>& indices, int bitDepth = 8,
                                bool interlaced = false);

// A RIFF WAVE file: the "fmt " chunk from the given fields, then `data`.
std::vector<uint8_t> wav(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data);
// What wav() writes before dataBytes bytes of samples.
std::vector<uint8_t> wavHeader(uint16_t formatTag, uint16_t channels, uint32_t rate, uint16_t bits,
                               uint32_t dataBytes);

} // namespace test::pack
