#pragma once

// RomLimits: the one table of what a cartridge image may hold and decode to.
// The reader refuses an image past any of them, and the packer and the chunk
// encoders check the same values, so that every image they write reads back.
//
// A cartridge of a 256 x 240 console is small: the game's inflates to 272 KiB
// and decodes to about 300 KiB. Every limit is far above what a real one
// needs; they exist so that a few kilobytes of zlib cannot claim gigabytes.
//
// The budget of reading one image: the inflated image (MAX_IMAGE_BYTES), the
// payload of the chunk being decoded (a copy out of the image, so within
// MAX_IMAGE_BYTES too) and everything decoded so far (MAX_ASSET_BYTES), so at
// most READ_BYTES in all at any moment, beside the caller's stored bytes.
// The assets' charge includes the sounds as start-up converts them, so a
// console holds at most MAX_ASSET_BYTES of its cartridge once started too.

#include <cstddef>
#include <cstdint>

namespace morv::rom {

struct RomLimits {
    // The image after unwrapping, whichever form it is stored in.
    static constexpr int64_t MAX_IMAGE_BYTES = int64_t{64} << 20;
    // Chunks of one image, of every kind, the first palette included.
    static constexpr int64_t MAX_CHUNKS = int64_t{1} << 16;
    // Frames of one sprite.
    static constexpr int64_t MAX_FRAMES = int64_t{1} << 16;
    // Columns or lines of one tile map, and its cells in all.
    static constexpr int64_t MAX_TILEMAP_SIDE = int64_t{1} << 16;
    static constexpr int64_t MAX_TILEMAP_CELLS = int64_t{1} << 20;

    // The memory all decoded assets of one image may take together, as
    // charged below (AssetBudget).
    static constexpr int64_t MAX_ASSET_BYTES = int64_t{128} << 20;

    // What each decoded thing is charged, before it is built: at least what
    // it takes in memory with its allocations (tests/morv/rom measure it).
    // A chunk: its own block and name, the asset object and its map entry.
    static constexpr int64_t CHUNK_BYTES = 1024;
    // Per byte of a chunk's name, held by the chunk, the map key and the asset.
    static constexpr int64_t NAME_COPIES = 3;
    static constexpr int64_t COLOUR_BYTES = 256;
    // A frame, beside its pixels.
    static constexpr int64_t FRAME_BYTES = 64;
    // An animation, beside two copies of its name.
    static constexpr int64_t ANIMATION_BYTES = 192;
    static constexpr int64_t TILEMAP_LINE_BYTES = 64;
    static constexpr int64_t TILEMAP_CELL_BYTES = 96;
    static constexpr int64_t GLYPH_BYTES = 128;

    // A sound is charged, beside its samples, what start-up makes of it for
    // the console's output (morv/openfl asserts that its platform's format
    // fits): its frames resampled to SOUND_OUTPUT_RATE a second, of
    // SOUND_OUTPUT_FRAME_BYTES each (16-bit stereo), the 16-bit copy at its
    // own rate the conversion works from, and SOUND_BYTES for the objects
    // around them (the sound cache's copy of the name among them) and the
    // rounding of those two blocks to whole pages. So a few bytes at 1 Hz
    // cannot make start-up allocate minutes of sound each.
    static constexpr int64_t SOUND_OUTPUT_RATE = 44100;
    static constexpr int64_t SOUND_OUTPUT_FRAME_BYTES = 4;
    static constexpr int64_t SOUND_BYTES = 9 << 10;

    static constexpr int64_t READ_BYTES = 2 * MAX_IMAGE_BYTES + MAX_ASSET_BYTES;
};

} // namespace morv::rom
