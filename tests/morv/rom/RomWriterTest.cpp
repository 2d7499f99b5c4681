/*
 * Builds ROM images with RomWriter and checks them three ways. The output must equal the worked
 * example byte for byte, and every chunk kind must round-trip through RomFlash::fromBytes both raw
 * and zlib-compressed. Encoders and writer.add must also throw when a count or name length cannot
 * fit its field. Names cross-reference other chunks, a tile map to its tile set and a font to its
 * sprite, and come back on read as the same shared objects. A refused add leaves the writer's
 * output unchanged.
 */
#include "morv/rom/RomWriter.h"

#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/AudioChunk.h"
#include "morv/rom/DataChunk.h"
#include "morv/rom/FontChunk.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/SpriteChunk.h"
#include "morv/rom/TilemapChunk.h"
#include "morv/rom/TilesetChunk.h"
#include "morv/tools/Zlib.h"
#include "tests/support/ControlBytes.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using morv::Palette;
using morv::rom::PaletteChunk;
using morv::rom::RomFlash;
using morv::rom::RomWriter;
using morv::tools::Bytes;
using test::errorOf;

// Wraps bytes in the shared buffer that tile sets, data chunks and audio take.
std::shared_ptr<Bytes> block(Bytes b) {
    return std::make_shared<Bytes>(std::move(b));
}

TEST(RomWriter, WritesTheWorkedExampleByteForByte) {
    // The worked example is exactly one palette chunk holding one RGB colour.
    RomWriter writer(PaletteChunk::encode("palette", Palette::rgb8({0xFF8000})));
    EXPECT_EQ(writer.toBytes(false), test::rom::workedExample());
    // toBytes() with no argument compresses; inflating under a 1 KiB cap must give back the raw
    // image.
    EXPECT_EQ(morv::tools::Zlib::inflate(writer.toBytes(), 1 << 10), test::rom::workedExample());
}

TEST(RomWriter, RoundTripsEveryKindItEncodes) {
    RomWriter writer(PaletteChunk::encode("p", Palette::rgb8({0x010203, 0xFFFFFF})));
    // Six bytes of 2 × 1 tiles make three tiles.
    writer.add(
        morv::rom::TilesetChunk::encode("ts", morv::Tileset(2, 1, block({1, 2, 3, 4, 5, 6}))));
    morv::Tilemap map(nullptr, 1, 1);
    // Cell (0, 0) gets tile 2 with flipX, so both the index and a flag are checked after the round
    // trip.
    map.set(0, 0, 2, true);
    // The map refers to its tile set only by the name "ts"; the reader resolves it.
    writer.add(morv::rom::TilemapChunk::encode("m", "ts", map));
    // A 4 × 2 sheet whose one frame holds the glyphs; the font "g" below is read back bound to
    // this sprite "font:g".
    morv::Sprite sheet("font:g", 4, 2);
    sheet.add_frame({0, 1, 1, 0, 1, 0, 0, 1}, 0);
    writer.add(morv::rom::SpriteChunk::encode("font:g", sheet));
    // Characters "x" and "y" on a grid of 2-pixel cells, so "y" starts at x = 2.
    writer.add(morv::rom::FontChunk::grid("g", 2, 2, 1, "xy"));
    writer.add(morv::rom::DataChunk("d", block({'{', '}'})));
    // Two channels of 24-bit samples; the six bytes are one frame, little-endian, so 00 00 80 is
    // -8,388,608 and 01 00 00 is 1.
    writer.add(morv::rom::AudioChunk::encode(
        "a", morv::audio::AudioData(2, 22050, 24, block({0, 0, 0x80, 1, 0, 0}))));
    // Raw and compressed images must decode to the same assets.
    for (bool compressed : {false, true}) {
        auto rom = RomFlash::fromBytes(writer.toBytes(compressed), compressed);
        // Palette index 2 reads back as the second colour given.
        EXPECT_EQ(rom->palette.get(2)->hash, 0xFFFFFF) << compressed;
        const morv::Tileset& ts = *rom->tilesets->at("ts");
        EXPECT_EQ(ts.numTiles(), 3);
        EXPECT_EQ(*ts.tilesData(), (Bytes{1, 2, 3, 4, 5, 6}));
        const morv::Tilemap& m = *rom->tilemaps->at("m");
        // Pointer equality: the map shares the tile set decoded under "ts", not a copy.
        EXPECT_EQ(m.tileset, rom->tilesets->at("ts"));
        EXPECT_EQ(m.get(0, 0)->index, 2);
        EXPECT_TRUE(m.get(0, 0)->flipX);
        EXPECT_EQ(rom->sprites->at("font:g")->frames()[0].data, sheet.frames()[0].data);
        const morv::Font& g = *rom->fonts->at("g");
        // Likewise the font shares the decoded sprite "font:g".
        EXPECT_EQ(g.sprite, rom->sprites->at("font:g"));
        EXPECT_EQ(g.characters.at('y').x, 2);
        EXPECT_EQ(*rom->data->at("d"), (Bytes{'{', '}'}));
        const morv::audio::AudioData& a = *rom->audio->at("a");
        EXPECT_EQ(a.channels(), 2);
        EXPECT_EQ(a.rate(), 22050);
        EXPECT_EQ(a.bps(), 24);
        EXPECT_EQ(a.getSampleInt(0, 0), -8388608);
        EXPECT_EQ(a.getSampleInt(1, 0), 1);
    }
}

TEST(RomWriter, RefusesWhatTheFormatCannotHold) {
    RomWriter writer(PaletteChunk::encode("p", Palette::rgb8({})));
    // Snapshot to show that a refused add changes nothing.
    const Bytes before = writer.toBytes(false);
    // The chunk name length allows at most 255 bytes, so a 300-byte name is refused before
    // anything is appended.
    EXPECT_EQ(errorOf([&] { writer.add(morv::rom::DataChunk(std::string(300, 'x'), nullptr)); }),
              "Chunk name too long (300 bytes, at most 255)");
    EXPECT_EQ(writer.toBytes(false), before) << "the image is unchanged";
    EXPECT_EQ(errorOf([] { PaletteChunk::encode("p", Palette::rgb8(std::vector<int32_t>(256))); }),
              "Too many colours for a palette chunk (256)");
    // A tile width of 256 cannot fit the one-byte width field; this failure is the bare
    // "Overflow", with no chunk name.
    EXPECT_EQ(errorOf([] {
                  morv::rom::TilesetChunk::encode("t", morv::Tileset(256, 1, block(Bytes(256))));
              }),
              "Overflow");
}

TEST(RomWriter, EncodersNameTheChunkOfACountItsFieldCannotHold) {
    // 0x10000 glyphs, one more than a 16-bit count holds.
    morv::Font::Characters glyphs;
    for (int32_t id = 0; id < 0x10000; ++id) {
        glyphs[id] = morv::FontGlyph{};
    }
    morv::Sprite animated("s", 1, 1);
    // Likewise 65,536 animations, one past their 16-bit count.
    for (int32_t i = 0; i < 0x10000; ++i) {
        animated.add_animation(std::to_string(i), 0, 0, 0);
    }
    morv::Sprite longName("s", 1, 1);
    // One name of 65,536 bytes, one past its 16-bit length.
    longName.add_animation(std::string(0x10000, 'a'), 0, 0, 0);
    const morv::Tilemap map(nullptr, 1, 1);
    using morv::rom::FontChunk;
    using morv::rom::SpriteChunk;
    using morv::rom::TilemapChunk;
    // An encoding call expected to throw, and its full message.
    struct Case {
        std::function<void()> encode;
        std::string error;
    };
    const Case cases[] = {
        {[&] { FontChunk::encode("t", morv::Font(nullptr, 4, 5, glyphs)); },
         "Too many glyphs in font t (65536, at most 65535)"},
        {[] { FontChunk::grid("g", 8, 8, 0, std::string(0x10000, 'a')); },
         "Too many characters in font g (65536 bytes, at most 65535)"},
        {[] { FontChunk::grid(test::CONTROL_NAME, 8, 8, 0, std::string(0x10000, 'a')); },
         "Too many characters in font " + test::CONTROL_NAME_SHOWN +
             " (65536 bytes, at most 65535)"},
        {[&] { SpriteChunk::encode("s", animated); },
         "Too many animations in sprite s (65536, at most 65535)"},
        {[&] { SpriteChunk::encode("s", longName); },
         "Animation name too long in sprite s (65536 bytes, at most 65535)"},
        {[&] { TilemapChunk::encode("m", std::string(256, 't'), map); },
         "Tile set name too long in tile map m (256 bytes, at most 255)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.encode), c.error);
    }
}

} // namespace
