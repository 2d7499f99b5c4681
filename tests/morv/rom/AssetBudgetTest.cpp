/*
 * Tests the decoded-asset budget that ROM decoding charges against. The budget has a byte limit
 * that refuses any charge taking the total past it, and a chunk counter that also charges each
 * chunk's fixed cost and name copies. By measuring the heap, the tests also check that what each
 * decoder builds, and what each chunk costs, stay within what was charged. Each case uses a fresh
 * AssetBudget, so charges from one decode never mix with another's.
 */
#include "morv/rom/AssetBudget.h"

#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/PaletteChunk.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilemapChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

namespace {

using morv::rom::AssetBudget;
using morv::rom::RomChunk;
using morv::rom::RomLimits;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;
using test::rom::le16;
using test::rom::le32;

TEST(AssetBudget, ChargesUpToItsLimitAndNoFurther) {
    // charge(10, 90) charges the product, 900. A further 101 would make 1001, over the limit,
    // while the later 100 brings the total to exactly 1000, which is still allowed.
    AssetBudget budget(1000);
    budget.charge(10, 90);
    EXPECT_EQ(errorOf([&] { budget.charge(101); }), "Decoded assets exceed 1000 bytes");
    EXPECT_EQ(budget.charged(), 900) << "a refused charge is not kept";
    EXPECT_EQ(errorOf([&] { budget.charge(101, "a sound"); }),
              "Decoded assets exceed 1000 bytes (a sound)");
    EXPECT_EQ(budget.charged(), 900);
    budget.charge(100);
    // INT64_MAX times 2 overflows 64 bits, yet the charge is refused with the plain limit message
    // instead of wrapping to a small or negative total.
    EXPECT_EQ(errorOf([&] { budget.charge(INT64_MAX, 2); }), "Decoded assets exceed 1000 bytes")
        << "a product past 64 bits";
    // A default-built budget takes its limit from RomLimits::MAX_ASSET_BYTES, which the message
    // shows as 134217728.
    EXPECT_EQ(errorOf([] { AssetBudget().charge(RomLimits::MAX_ASSET_BYTES + 1); }),
              "Decoded assets exceed 134217728 bytes");
}

TEST(AssetBudget, CountsChunksWithTheirNames) {
    AssetBudget budget;
    // The argument is the name's length: 5 costs CHUNK_BYTES plus 5 bytes for each of the
    // NAME_COPIES copies.
    budget.addChunk(5);
    EXPECT_EQ(budget.chunks(), 1);
    EXPECT_EQ(budget.charged(), RomLimits::CHUNK_BYTES + 5 * RomLimits::NAME_COPIES);
    // Starting from 1 brings the count to exactly MAX_CHUNKS (65536), the most allowed. The next
    // chunk is refused and, as the check after it shows, is not counted.
    for (int64_t i = 1; i < RomLimits::MAX_CHUNKS; ++i) {
        budget.addChunk(0);
    }
    EXPECT_EQ(errorOf([&] { budget.addChunk(0); }), "Too many chunks (65537, at most 65536)");
    EXPECT_EQ(budget.chunks(), RomLimits::MAX_CHUNKS);
}

// What a decoder builds takes no more memory than it charged, beside the
// asset object itself, which its chunk's CHUNK_BYTES covers.
TEST(AssetBudget, ChargesCoverWhatTheDecodersBuild) {
    // Glyph table header (type 0, base 8, line height 9, 0xFFFF glyphs) followed by 0xFFFF
    // eleven-byte records. Each record is a distinct little-endian code from 0 to 0xFFFE plus nine
    // bytes of 1, the most glyphs a 16-bit count allows.
    Bytes table = cat({{0x00, 8, 9}, le16(0xFFFF)});
    for (int32_t id = 0; id < 0xFFFF; ++id) {
        table.insert(table.end(), {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)});
        table.resize(table.size() + 9, 1);
    }
    // Distinct code units of three UTF-8 bytes each, as many as a grid's text holds.
    std::string text;
    // From U+4E00 on, every code point takes three UTF-8 bytes. The loop stops while the text
    // still fits the 16-bit length field: 65535 / 3 = 21845 characters.
    for (char32_t c = 0x4E00; text.size() + 3 <= 0xFFFF; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    // Grid header: type 1, 1 by 1 pixel cells, no spacing, then the text length and the text. The
    // 255 by 255 sheet below has 65025 cells, enough for every character.
    const Bytes grid = cat({{0x01, 1, 1, 0},
                            le16(static_cast<int32_t>(text.size())),
                            Bytes(text.begin(), text.end())});
    // A 1 by 1 sprite with one frame of five zero bytes and 20000 animations. Each animation has a
    // distinct name of up to 22 bytes, with a two-byte length before it and nine zero bytes after
    // it.
    Bytes animations = cat({{1, 1}, le32(1), Bytes(5), le16(20000)});
    for (int32_t a = 0; a < 20000; ++a) {
        const std::string name = "animation number " + std::to_string(a);
        animations.insert(animations.end(), {static_cast<uint8_t>(name.size()), 0});
        animations.insert(animations.end(), name.begin(), name.end());
        animations.resize(animations.size() + 9, 0);
    }
    // A palette of 255 colours, the most its one-byte count allows, each three bytes of 0x40.
    Bytes palette = {255};
    palette.resize(1 + 255 * 3, 0x40);
    const auto sheet = std::make_shared<morv::Sprite>("font:f", 255, 255);

    using Decode = std::function<std::any(const std::shared_ptr<Bytes>&, AssetBudget&)>;
    const struct {
        const char* what;
        Bytes payload;
        Decode decode;
    } cases[] = {
        {"frames of one pixel",
         cat({test::rom::spriteHead(1, 1, 65536), Bytes(test::rom::spriteZeros(1, 1, 65536))}),
         [](auto& data, auto& budget) {
             return std::any(morv::rom::SpriteChunk("s", data).getSprite(budget));
         }},
        {"frames of no pixels",
         cat({test::rom::spriteHead(0, 0, 65536), Bytes(test::rom::spriteZeros(0, 0, 65536))}),
         [](auto& data, auto& budget) {
             return std::any(morv::rom::SpriteChunk("s", data).getSprite(budget));
         }},
        {"animations", animations,
         [](auto& data, auto& budget) {
             return std::any(morv::rom::SpriteChunk("s", data).getSprite(budget));
         }},
        {"tile map cells",
         cat({test::rom::tilemapHead(1000, 1000), Bytes(test::rom::tilemapZeros(1000, 1000))}),
         [](auto& data, auto& budget) {
             return std::any(morv::rom::TilemapChunk("m", data).getTilemap({}, budget));
         }},
        {"tile map lines", test::rom::tilemapHead(0, 65536),
         [](auto& data, auto& budget) {
             // The case above has a width of 0 and 65536 lines, so its payload is the header
             // alone.
             return std::any(morv::rom::TilemapChunk("m", data).getTilemap({}, budget));
         }},
        {"glyph table", table,
         [](auto& data, auto& budget) {
             return std::any(morv::rom::FontChunk("f", data).getFont(nullptr, budget));
         }},
        {"grid", grid,
         [&](auto& data, auto& budget) {
             return std::any(morv::rom::FontChunk("f", data).getFont(sheet, budget));
         }},
        {"palette", palette,
         [](auto& data, auto& budget) {
             return std::any(morv::rom::PaletteChunk("p", data).getPalette(budget));
         }},
        {"tile set", cat({{1, 1}, le32(100000), Bytes(100000)}),
         [](auto& data, auto& budget) {
             return std::any(morv::rom::TilesetChunk("t", data).getTileset(budget));
         }},
        {"sound", cat({{1}, le32(8000), {8}, le32(100000), Bytes(100000)}),
         [](auto& data, auto& budget) {
             return std::any(morv::rom::AudioChunk("a", data).getAudio(budget));
         }},
    };
    for (const auto& c : cases) {
        // The payload is copied before the meter starts, so its bytes are not counted against the
        // charge.
        const auto data = std::make_shared<Bytes>(c.payload);
        AssetBudget budget;
        test::HeapMeter meter;
        // Keeping the result in a named std::any holds the decoded asset alive while the meter is
        // read; a discarded result would be freed first and measure nothing.
        const std::any built = c.decode(data, budget);
        EXPECT_GT(budget.charged(), 0) << c.what;
        EXPECT_LE(meter.held(), budget.charged() + RomLimits::CHUNK_BYTES) << c.what;
    }
}

// A chunk's own objects (its payload block, its map entry, its name and the
// asset object) take no more than CHUNK_BYTES and three copies of its name,
// for every kind.
TEST(AssetBudget, ChunkBytesCoverEveryKindsOwnObjects) {
    const struct {
        const char* kind;
        uint8_t code;
        Bytes payload;
    } kinds[] = {
        {"tile set", RomChunk::TILESET, cat({{1, 1}, le32(0)})},
        {"tile map", RomChunk::TILEMAP, test::rom::tilemapHead(0, 0)},
        {"sprite", RomChunk::SPRITE, cat({test::rom::spriteHead(0, 0, 0), {0, 0}})},
        {"font", RomChunk::FONT, {0, 8, 8, 0, 0}},
        {"data", RomChunk::DATA, {}},
        {"sound", RomChunk::AUDIO, cat({{1}, le32(8000), {8}, le32(0)})},
    };
    // The bound below allows nothing for the ROM's own fixed objects, so they must fit within the
    // allowances of these 2000 chunks.
    constexpr int32_t CHUNKS = 2000;
    for (const auto& k : kinds) {
        // Each image starts from the worked example, a valid magic number and palette, so the
        // appended chunks are read as later chunks.
        Bytes image = test::rom::workedExample();
        for (int32_t i = 0; i < CHUNKS; ++i) {
            std::string name = std::to_string(i);
            // Padding with '.' to MAX_NAME_BYTES gives every name the longest length, the worst
            // case for the name copies. The decimal prefix keeps the names distinct, so no chunk
            // replaces another.
            name.resize(RomChunk::MAX_NAME_BYTES, '.');
            test::rom::appendChunk(image, k.code, name, k.payload);
        }
        // The meter starts after the image is built, and rom stays in scope while held() is read.
        test::HeapMeter meter;
        const auto rom = morv::rom::RomFlash::fromBytes(image, false);
        EXPECT_LE(meter.held(), CHUNKS * (RomLimits::CHUNK_BYTES +
                                          RomLimits::NAME_COPIES * RomChunk::MAX_NAME_BYTES))
            << k.kind;
    }
}

} // namespace
