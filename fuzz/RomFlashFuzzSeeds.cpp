// rom_flash_fuzz_seeds DIR: writes the reader's test fixtures into DIR as
// seeds for rom_flash_fuzz, each bare and zlib-wrapped, and zlib-wrapped
// images at and past the reader's limits, so that mutations start from
// large claimed counts the fuzzer would not build by itself.

#include "fuzz/RomFlashFuzz.h"
#include "morv/rom/RomChunk.h"
#include "morv/rom/RomLimits.h"
#include "morv/tools/Zlib.h"
#include "tests/support/RomFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using morv::rom::RomChunk;
using morv::rom::RomLimits;
using test::rom::Bytes;

// The file holds the mode byte followed by the image; trunc replaces an older seed of the same
// name. The stream state after both writes covers a failed open as well as a failed write.
bool writeSeed(const std::string& path, uint8_t mode, const Bytes& image) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(mode));
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(out);
}

// The worked example and count chunks of that kind, all of one name.
Bytes repeated(uint8_t kind, const Bytes& payload, int32_t count) {
    // Starting from the worked example keeps the image readable before the extra chunks; count 0
    // returns it unchanged, and every appended chunk shares the name "c".
    Bytes image = test::rom::workedExample();
    for (int32_t i = 0; i < count; ++i) {
        test::rom::appendChunk(image, kind, "c", payload);
    }
    return image;
}

Bytes sprite(uint8_t w, uint8_t h, int32_t frames) {
    return test::rom::deflatedWithChunk(RomChunk::SPRITE, "s", test::rom::spriteHead(w, h, frames),
                                        test::rom::spriteZeros(w, h, frames), 9);
}

Bytes tilemap(int32_t hTiles, int32_t vTiles) {
    return test::rom::deflatedWithChunk(RomChunk::TILEMAP, "m",
                                        test::rom::tilemapHead(hTiles, vTiles),
                                        test::rom::tilemapZeros(hTiles, vTiles), 9);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rom_flash_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const struct {
        const char* name;
        Bytes image;
    } seeds[] = {
        {"worked_example", test::rom::workedExample()},
        {"every_kind", test::rom::everyKind()},
    };
    Bytes glyphs = {0, 8, 8, 0xFF, 0xFF};
    // Appends 0xFFFF * 11 = 720,885 zero bytes after the five leading bytes; twenty such chunks
    // put about 14.4 MB in the image before deflation.
    glyphs.resize(glyphs.size() + 0xFFFF * 11, 0);
    // Kept as int32_t so that frames + 1 below stays in signed 32-bit arithmetic.
    const int32_t frames = static_cast<int32_t>(RomLimits::MAX_FRAMES);
    // Five minutes once converted, from 300 bytes.
    Bytes oneHz = test::rom::soundHead(1, 300);
    oneHz.resize(oneHz.size() + 300, 0);
    const struct {
        const char* name;
        Bytes packed;
    } limits[] = {
        {"frames_at_limit", sprite(1, 1, frames)},
        {"frames_past_limit", sprite(0, 0, frames + 1)},
        {"frames_16m", sprite(0, 0, 16'000'000)},
        {"cells_at_limit", tilemap(1024, 1024)},
        {"cells_65536_x_190", tilemap(65536, 190)},
        {"glyph_fonts", morv::tools::Zlib::deflate(repeated(RomChunk::FONT, glyphs, 20))},
        {"sounds_at_1_hz", morv::tools::Zlib::deflate(repeated(RomChunk::AUDIO, oneHz, 3))},
        {"chunks_past_limit",
         morv::tools::Zlib::deflate(
             repeated(RomChunk::DATA, {}, static_cast<int32_t>(RomLimits::MAX_CHUNKS)))},
        {"bomb", test::rom::deflatedWithZeros({}, 2 * RomLimits::MAX_IMAGE_BYTES, 9)},
    };
    // The && stops further writes after the first failure. Each fixture yields DIR/NAME_raw and
    // DIR/NAME_zlib.
    bool written = true;
    for (const auto& seed : seeds) {
        const std::string base = dir + "/" + seed.name;
        written = written && writeSeed(base + "_raw", fuzz::MODE_RAW, seed.image) &&
                  writeSeed(base + "_zlib", fuzz::MODE_COMPRESSED,
                            morv::tools::Zlib::deflate(seed.image));
    }
    for (const auto& seed : limits) {
        // Limit seeds are already deflated, so each is written once, in compressed mode only.
        written = written && writeSeed(dir + "/" + seed.name, fuzz::MODE_COMPRESSED, seed.packed);
    }
    if (!written) {
        // A write failure exits with 1, while a wrong argument count exits with 2.
        std::fprintf(stderr, "rom_flash_fuzz_seeds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
