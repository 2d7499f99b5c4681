/*
 * Runs a table of oversized ROM images through RomFlash::fromBytes. For each image it checks the
 * whole error text, or that reading succeeds, and that the heap peak during the read stays within
 * RomLimits::READ_BYTES. Each row builds its bytes through a factory, so building the image is
 * never measured. Images either start from the worked example and append copies of one chunk, or
 * wrap a single chunk, or plain zeros, in zlib. Chunk indices in the messages count the worked
 * example's own chunk as chunk 0.
 */
#include "morv/rom/RomLimits.h"

#include "morv/rom/RomChunk.h"
#include "morv/rom/RomFlash.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using morv::rom::RomChunk;
using morv::rom::RomLimits;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;
using test::rom::le16;
using test::rom::le32;

// The worked example and `count` copies of one chunk.
Bytes repeated(uint8_t kind, const std::string& name, const Bytes& head, size_t zeros,
               int32_t count) {
    // Starting from the worked example makes appended copy i chunk i + 1 in error messages.
    Bytes image = test::rom::workedExample();
    for (int32_t i = 0; i < count; ++i) {
        // Each copy is named by the base name followed by its index, so copy 31 of "s" is "s31" at
        // chunk 32.
        test::rom::appendChunk(image, kind, name + std::to_string(i), head, zeros);
    }
    return image;
}

// One row: a label for failure output, a factory for the image, whether fromBytes must inflate it
// first, and the exact expected message ("no error" when the read must succeed).
struct WorstImage {
    const char* image;
    std::function<Bytes()> make;
    bool compressed;
    std::string error;
};

// The images an attacker makes to spend the reader's memory: counts that
// cost far more than the bytes behind them, as many of them as the image
// holds, and the largest images themselves. Each is refused with an error
// that names its chunk and the limit, or read; either way reading it holds
// no more than the stated budget.
const WorstImage WORST[] = {
    {"a sprite of 16 M frames of no pixels, zlib-wrapped",
     [] {
         // Frames of zero pixels take almost no stream bytes, so only the frame count check stops
         // 16,000,000 of them before any is built.
         return test::rom::deflatedWithChunk(RomChunk::SPRITE, "hero",
                                             test::rom::spriteHead(0, 0, 16'000'000),
                                             test::rom::spriteZeros(0, 0, 16'000'000));
     },
     true, R"(chunk 1 (sprite "hero"): Too many frames (16000000, at most 65536))"},
    {"a tile map of 65,536 x 190 cells, zlib-wrapped",
     [] {
         // 65,536 × 190 = 12,451,840 cells, past the 1,048,576 cell limit even though each side
         // alone is within range.
         return test::rom::deflatedWithChunk(RomChunk::TILEMAP, "level",
                                             test::rom::tilemapHead(65536, 190),
                                             test::rom::tilemapZeros(65536, 190));
     },
     true, R"(chunk 1 (tilemap "level"): Too many cells (12451840, at most 1048576))"},
    {"tile maps of the most cells",
     [] {
         // One 1024 × 1024 map sits exactly at the cell limit and fits the decoded budget; the
         // second, "m1" at chunk 2, carries the total past 134217728 bytes.
         return repeated(RomChunk::TILEMAP, "m", test::rom::tilemapHead(1024, 1024),
                         test::rom::tilemapZeros(1024, 1024), 2);
     },
     false, R"(chunk 2 (tilemap "m1"): Decoded assets exceed 134217728 bytes)"},
    {"sprites of the most frames of one pixel",
     [] {
         // Forty sprites of 65,536 one-pixel frames: 31 fit the decoded budget and the 32nd,
         // "s31", is refused.
         return repeated(RomChunk::SPRITE, "s", test::rom::spriteHead(1, 1, 65536),
                         test::rom::spriteZeros(1, 1, 65536), 40);
     },
     false, R"(chunk 32 (sprite "s31"): Decoded assets exceed 134217728 bytes)"},
    {"sprites of the most animations",
     [] {
         // A zero-size sprite declaring 0xFFFF animations, each backed by 11 zero bytes: an empty
         // name's 16-bit length, 32-bit from and to, and a direction byte.
         return repeated(RomChunk::SPRITE, "a", cat({test::rom::spriteHead(0, 0, 0), le16(0xFFFF)}),
                         0xFFFF * 11, 20);
     },
     false, R"(chunk 11 (sprite "a10"): Decoded assets exceed 134217728 bytes)"},
    {"fonts of the most glyphs",
     [] {
         // The last two head bytes declare 0xFFFF glyphs, each again backed by 11 zero bytes; the
         // 16th font is refused.
         return repeated(RomChunk::FONT, "f", {0, 8, 8, 0xFF, 0xFF}, 0xFFFF * 11, 20);
     },
     false, R"(chunk 16 (font "f15"): Decoded assets exceed 134217728 bytes)"},
    {"sounds of 300 bytes at 1 Hz, five minutes each once converted",
     [] { return repeated(RomChunk::AUDIO, "a", test::rom::soundHead(1, 300), 300, 3); }, false,
     R"(chunk 3 (audio "a2"): Decoded assets exceed 134217728 bytes (the sound, at 1 Hz, takes )"
     R"(52929816 bytes once converted to 44100 Hz))"},
    {"more chunks than the limit",
     [] { return repeated(RomChunk::DATA, "", {}, 0, RomLimits::MAX_CHUNKS); }, false,
     R"(chunk 65536 (data "65535"): Too many chunks (65537, at most 65536))"},
    {"the largest tile set, of 1 x 1 tiles",
     [] {
         // The worked example, the chunk's header and the tile set's fill the rest.
         const int32_t tiles = RomLimits::MAX_IMAGE_BYTES - 21 - 7 - 6;
         // The tile set head is two one-byte sides and a 32-bit count, 6 bytes, and each 1 × 1
         // tile is one byte, so the image ends exactly at MAX_IMAGE_BYTES and must still read.
         return test::rom::withChunk(RomChunk::TILESET, "t", cat({{1, 1}, le32(tiles)}),
                                     static_cast<size_t>(tiles));
     },
     false, "no error"},
    {"the largest data block",
     [] {
         // Inflates to exactly MAX_IMAGE_BYTES, the largest image accepted.
         return test::rom::deflatedWithChunk(RomChunk::DATA, "d", {},
                                             RomLimits::MAX_IMAGE_BYTES - 21 - 7);
     },
     true, "no error"},
    {"the tile set of 8192 x 8192 pixels in 1 x 1 tiles",
     [] {
         // 8192 × 8192 = 67,108,864 pixel bytes plus the head inflate past the 67,108,864-byte
         // cap, so it fails while inflating, before any chunk is named.
         return test::rom::deflatedWithChunk(RomChunk::TILESET, "tiles",
                                             cat({{1, 1}, le32(8192 * 8192)}), 8192 * 8192);
     },
     true, "Inflated data exceeds 67108864 bytes"},
    {"a zlib bomb of 1 GiB", [] { return test::rom::deflatedWithZeros({}, size_t{1} << 30); }, true,
     "Inflated data exceeds 67108864 bytes"},
};

TEST(RomLimits, TheWorstImagesAreReadWithinTheBudget) {
    for (const WorstImage& w : WORST) {
        const Bytes image = w.make();
        // Started after the image exists, so the peak covers only what reading allocates.
        test::HeapMeter meter;
        // The message is compared whole, so the chunk index, its name and the limit all have to
        // match.
        EXPECT_EQ(errorOf([&] { morv::rom::RomFlash::fromBytes(image, w.compressed); }), w.error)
            << w.image;
        EXPECT_LE(meter.peak(), RomLimits::READ_BYTES) << w.image;
    }
}

} // namespace
