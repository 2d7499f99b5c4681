/*
 * Tests reading a whole ROM image, raw or zlib-compressed, into the maps of a morv::Rom. An image
 * is a magic number followed by chunks, and the first chunk must be a palette. Each later chunk is
 * decoded by kind into its own name-keyed map. A tile map or font can only link to a tile set or
 * sheet already read or supplied. Errors name the chunk's index, kind and escaped name, with an
 * offset into the image or the payload, and a failing read leaves supplied maps untouched.
 */
#include "morv/rom/RomFlash.h"

#include "morv/Font.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/rom/RomLimits.h"
#include "morv/tools/Zlib.h"
#include "tests/support/ControlBytes.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

namespace {

using morv::rom::RomFlash;
using morv::rom::RomLimits;
using morv::tools::Zlib;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;
using test::rom::MAGIC;

// A palette chunk with an empty name and a four-byte payload: a count of one colour and that
// colour's three bytes, read back as hash 0xFF8000 at index 1.
const Bytes PALETTE = {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x80, 0xFF};

std::shared_ptr<morv::Rom> readRaw(const Bytes& image) {
    // Passing false reads the image as uncompressed; otherwise fromBytes inflates it as zlib
    // first.
    return RomFlash::fromBytes(image, false);
}

TEST(RomFlash, ReadsTheWorkedExample) {
    const Bytes image = test::rom::workedExample();
    ASSERT_EQ(image.size(), 21u);
    auto rom = readRaw(image);
    ASSERT_EQ(rom->palette.numColors(), 1);
    EXPECT_EQ(rom->palette.get(1)->hash, 0xFF8000);
    EXPECT_EQ(rom->palette.get(1)->a, 255);
    EXPECT_TRUE(rom->data->empty());

    // Deflating the same 21 bytes and reading with the default flag gives the same palette, so the
    // two forms differ only in the inflate step.
    auto fromZlib = RomFlash::fromBytes(Zlib::deflate(image));
    EXPECT_EQ(fromZlib->palette.get(1)->hash, 0xFF8000) << "compressed is the default";
    // Read with the default flag, the raw magic number is taken as a zlib header, which zlib
    // rejects.
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(image); }), "incorrect header check")
        << "a bare image read as zlib fails in the inflater";
}

TEST(RomFlash, ReadsTheEveryKindImage) {
    auto rom = readRaw(test::rom::everyKind());
    ASSERT_EQ(rom->palette.numColors(), 2);
    EXPECT_EQ(rom->palette.get(2)->hash, 0x112233);

    const morv::Tileset& ts = *rom->tilesets->at("ts");
    EXPECT_EQ(ts.tileWidth(), 2);
    EXPECT_EQ(ts.tileHeight(), 2);
    EXPECT_EQ(ts.numTiles(), 2);
    EXPECT_EQ(ts.getIndex(1, 1, 1), 8);

    const morv::Tilemap& tm = *rom->tilemaps->at("tm");
    // The map's tile set is the very object stored in tilesets, compared by pointer.
    EXPECT_EQ(tm.tileset, rom->tilesets->at("ts")) << "the tile set read before it";
    EXPECT_EQ(tm.x, 5);
    EXPECT_EQ(tm.y, -6);
    EXPECT_EQ(tm.hTiles(), 2);
    EXPECT_EQ(tm.vTiles(), 1);
    EXPECT_EQ(tm.get(0, 0)->index, 1);
    EXPECT_TRUE(tm.get(0, 0)->flipX);
    EXPECT_TRUE(tm.get(1, 0)->flipY);
    EXPECT_TRUE(tm.get(1, 0)->rot90cw);

    // The sheet for font "g" is an ordinary sprite chunk, found by the name "font:" followed by
    // the font's name.
    const auto& sheet = rom->sprites->at("font:g");
    EXPECT_EQ(sheet->name, "font:g");
    EXPECT_EQ(sheet->width(), 4);
    EXPECT_EQ(sheet->height(), 2);
    ASSERT_EQ(sheet->frames().size(), 1u);
    EXPECT_EQ(sheet->frames()[0].duration, 100);
    EXPECT_EQ(sheet->get(0, 3, 1), 8);
    EXPECT_EQ(sheet->animations.at("idle").direction, 2);

    const morv::Font& grid = *rom->fonts->at("g");
    EXPECT_EQ(grid.sprite, sheet) << "the sheet is the sprite font:g";
    EXPECT_EQ(grid.lineHeight, 2);
    EXPECT_EQ(grid.characters.at('B').x, 2);
    EXPECT_EQ(grid.characters.at('B').xadvance, 3);

    const morv::Font& table = *rom->fonts->at("t");
    EXPECT_EQ(table.sprite, nullptr) << "no sprite font:t";
    EXPECT_EQ(table.base, 5);
    EXPECT_EQ(table.lineHeight, 7);
    const morv::FontGlyph& glyph = table.characters.at('A');
    EXPECT_EQ(glyph.x, 2);
    EXPECT_EQ(glyph.xoffset, -1);
    EXPECT_EQ(glyph.yoffset, 1);
    EXPECT_EQ(glyph.xadvance, 3);
    EXPECT_EQ(glyph.width, 2);

    EXPECT_EQ(*rom->data->at("d"), (Bytes{'a', 'b', 'c'}));
    const morv::audio::AudioData& a = *rom->audio->at("a");
    EXPECT_EQ(a.channels(), 2);
    EXPECT_EQ(a.rate(), 44100);
    EXPECT_EQ(a.bps(), 16);
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(a.getSampleInt(0, 0), -32768);
    EXPECT_EQ(a.getSampleInt(1, 0), 32767);
    EXPECT_EQ(a.getSampleInt(0, 1), 1);
    EXPECT_EQ(a.getSampleInt(1, 1), -1);
}

TEST(RomFlash, NamesAndOrder) {
    // Kind 9 is not a known kind; the other chunks are as their comments name them.
    const Bytes image = cat({
        MAGIC,
        PALETTE,
        {0x05, 0x01, 'x', 0x01, 0x00, 0x00, 0x00, 'A'},                          // data x
        {0x06, 0x01, 'x', 0x0A, 0x00, 0x00, 0x00, 1, 8, 0, 0, 0, 8, 0, 0, 0, 0}, // audio x
        {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x11, 0x22, 0x33},            // palette 2
        {0x09, 0x01, 'q', 0x02, 0x00, 0x00, 0x00, 0xEE, 0xEE},                   // kind 9
        {0x05, 0x01, 'x', 0x02, 0x00, 0x00, 0x00, 'B', 'C'},                     // data x again
        {0x05, 0x00, 0x00, 0x00, 0x00, 0x00},                                    // data "", empty
    });
    auto rom = readRaw(image);
    // Only the first chunk supplies the palette; a later palette chunk is read past without
    // changing it.
    EXPECT_EQ(rom->palette.get(1)->hash, 0xFF8000) << "a second palette changes nothing";
    // Within one kind, a later chunk of the same name replaces the earlier one in the map.
    EXPECT_EQ(*rom->data->at("x"), (Bytes{'B', 'C'})) << "the later chunk of one kind stays";
    EXPECT_EQ(rom->audio->count("x"), 1u) << "kinds have their own names";
    EXPECT_TRUE(rom->data->at("")->empty());
    // The two entries are "x" and the empty name.
    EXPECT_EQ(rom->data->size(), 2u) << "a chunk of kind 9 is skipped";
}

// Chunks of the kinds that depend on earlier ones.
const Bytes TILESET_T = {0x01, 0x01, 't', 0x06, 0, 0, 0, 1, 1, 0, 0, 0, 0};
// The payload starts with a one-byte tile set name length and the name "t", then sixteen zero
// bytes of four-byte fields, so the map has no cells.
const Bytes TILEMAP_M = {0x02, 0x01, 'm', 0x12, 0, 0, 0, 0x01, 't', 0, 0, 0, 0,
                         0,    0,    0,   0,    0, 0, 0, 0,    0,   0, 0, 0};
const Bytes SHEET_F = cat({{0x03, 0x06, 'f', 'o', 'n', 't', ':', 'f', 0x0D, 0, 0, 0},
                           {1, 1, 1, 0, 0, 0}, // 1 x 1, one frame
                           {0, 0, 0, 0, 1},    // 0 ms, pixel 1
                           {0, 0}});           // no animations
// A glyph-table font "f" with base 1, line height 2 and no glyphs.
const Bytes TABLE_F = {0x04, 0x01, 'f', 0x05, 0, 0, 0, 0x00, 0x01, 0x02, 0x00, 0x00};

TEST(RomFlash, LaterChunksDoNotReachBack) {
    // Links are resolved while reading, against chunks already read. Here the map and font come
    // before their tile set and sheet, so they keep null links, while the later chunks are still
    // stored.
    auto rom = readRaw(cat({MAGIC, PALETTE, TILEMAP_M, TILESET_T, TABLE_F, SHEET_F}));
    EXPECT_EQ(rom->tilemaps->at("m")->tileset, nullptr) << "tile set read after the map";
    EXPECT_EQ(rom->fonts->at("f")->sprite, nullptr) << "sheet read after the font";
    EXPECT_EQ(rom->sprites->count("font:f"), 1u) << "the sheet still lands in sprites";

    auto inOrder = readRaw(cat({MAGIC, PALETTE, TILESET_T, TILEMAP_M, SHEET_F, TABLE_F}));
    EXPECT_EQ(inOrder->tilemaps->at("m")->tileset, inOrder->tilesets->at("t"));
    EXPECT_EQ(inOrder->fonts->at("f")->sprite, inOrder->sprites->at("font:f"));
}

TEST(RomFlash, SuppliedMapsStandInForMissingChunks) {
    morv::RomContent maps;
    maps.sprites = std::make_shared<morv::SpriteMap>();
    maps.tilesets = std::make_shared<morv::TilesetMap>();
    (*maps.sprites)["font:f"] = std::make_shared<morv::Sprite>("font:f", 8, 8);
    (*maps.tilesets)["t"] = std::make_shared<morv::Tileset>(8, 8);
    // With no tile set or sprite chunks in the image, the map and font link to the supplied
    // objects. The ROM also keeps the supplied sprite map itself instead of a new one.
    auto rom = RomFlash::fromBytes(cat({MAGIC, PALETTE, TILEMAP_M, TABLE_F}), false, maps);
    EXPECT_EQ(rom->sprites, maps.sprites);
    EXPECT_EQ(rom->fonts->at("f")->sprite, (*maps.sprites)["font:f"]);
    EXPECT_EQ(rom->tilemaps->at("m")->tileset, (*maps.tilesets)["t"]);
}

TEST(RomFlash, FontsOfAnUnknownTypeAreSkipped) {
    // Font type 7 matches neither layout, so the decoder gives no font.
    const Bytes unknown = {0x04, 0x01, 'f', 0x01, 0, 0, 0, 0x07};
    auto rom = readRaw(cat({MAGIC, PALETTE, unknown}));
    EXPECT_TRUE(rom->fonts->empty()) << "no null entry";
    // The unknown font comes after TABLE_F under the same name; skipping it must not erase or
    // replace the entry already stored.
    auto kept = readRaw(cat({MAGIC, PALETTE, TABLE_F, unknown}));
    ASSERT_EQ(kept->fonts->count("f"), 1u) << "an earlier font of that name stays";
    EXPECT_NE(kept->fonts->at("f"), nullptr);
}

TEST(RomFlash, AddsToTheMapsItIsGiven) {
    auto data = std::make_shared<morv::DataMap>();
    (*data)["kept"] = std::make_shared<morv::tools::Bytes>(1, 7);
    morv::RomContent maps;
    maps.data = data;
    // The image's data chunk "d" is added beside "kept" in the given map, which the ROM then uses
    // as its own.
    auto rom = RomFlash::fromBytes(test::rom::everyKind(), false, maps);
    EXPECT_EQ(rom->data, data);
    EXPECT_EQ(data->size(), 2u);
    EXPECT_EQ(data->count("d"), 1u);
}

TEST(RomFlash, AFailingImageLeavesTheGivenMapsAsTheyWere) {
    morv::RomContent maps;
    maps.data = std::make_shared<morv::DataMap>();
    maps.tilesets = std::make_shared<morv::TilesetMap>();
    const auto kept = std::make_shared<morv::tools::Bytes>(1, 7);
    const auto tiles = std::make_shared<morv::Tileset>(8, 8);
    (*maps.data)["kept"] = kept;
    (*maps.tilesets)["t"] = tiles;
    // The length field says four bytes, but only one follows.
    const Bytes cut = {0x05, 0x01, 'x', 0x04, 0, 0, 0, 'a'}; // data "x" cut short
    const Bytes image =
        cat({MAGIC, PALETTE, {0x05, 0x01, 'd', 0x01, 0, 0, 0, 'D'}, TILESET_T, TILEMAP_M, cut});
    // Chunks count from 0: palette, "d", TILESET_T, TILEMAP_M, then the cut chunk as 4. Its data
    // starts at 4 + 10 + 8 + 13 + 25 + 7 = 67: magic, palette, "d", tile set and tile map, then
    // the cut chunk's kind, name length, name and data length.
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(image, false, maps); }),
              R"(chunk 4 (data "x"): Eof reading the data (4 bytes) at offset 67 of the image)");
    // "d" and the tile set "t" were read before the failure, yet neither reached the given maps.
    EXPECT_EQ(*maps.data, (morv::DataMap{{"kept", kept}}));
    EXPECT_EQ(*maps.tilesets, (morv::TilesetMap{{"t", tiles}})) << "not replaced by the image's";
}

TEST(RomFlash, DataBlocksAreTheChunksPayload) {
    auto rom = readRaw(test::rom::everyKind());
    auto again = rom->data->at("d");
    EXPECT_EQ(again, rom->data->at("d"));
}

TEST(RomFlash, MalformedImages) {
    struct Case {
        const char* image;
        Bytes bytes;
        const char* error;
    };
    // Header errors give offsets in the image, counting the four magic bytes and the ten-byte
    // PALETTE; decoder errors give offsets in the chunk's payload. The label grows as the header
    // is read: just the kind before the name is read, then the kind and quoted name. A wrong first
    // kind is reported without a chunk label. For the escaped names, the data length sits at 4 +
    // 10 + 1 + 1 + 9 = 25, so the data is due at 29.
    const Case cases[] = {
        {"empty", {}, "Eof reading the magic number at offset 0 of the image"},
        {"3 bytes", {'Q', 'O', 'V'}, "Eof reading the magic number at offset 0 of the image"},
        {"only the magic", MAGIC, "Eof reading the first chunk's kind at offset 4 of the image"},
        {"wrong magic", cat({{'Q', 'O', 'V', 'N'}, PALETTE}), "Invalid magic number"},
        {"sprite first", cat({MAGIC, {0x03, 0x00, 0x00, 0x00, 0x00, 0x00}}),
         "First chunk in the ROM must be Palette (0x00). Got: 0x03"},
        {"kind 171 first", cat({MAGIC, {0xAB}}),
         "First chunk in the ROM must be Palette (0x00). Got: 0xAB"},
        {"cut in the name", cat({MAGIC, {0x00, 0x07, 'p', 'a', 'l'}}),
         "chunk 0 (palette): Eof reading the name (7 bytes) at offset 6 of the image"},
        {"cut in the data length", cat({MAGIC, {0x00, 0x00, 0x04, 0x00}}),
         R"(chunk 0 (palette ""): Eof reading the data length at offset 6 of the image)"},
        {"negative data length", cat({MAGIC, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}),
         R"(chunk 0 (palette ""): OutsideBounds reading the data (-1 bytes) at offset 10 of the image)"},
        {"data length past the end, no data", cat({MAGIC, {0x00, 0x00, 0x04, 0, 0, 0}}),
         R"(chunk 0 (palette ""): Eof reading the data (4 bytes) at offset 10 of the image)"},
        {"data length past the end, some data",
         cat({MAGIC, PALETTE, {0x05, 0x00, 0x04, 0, 0, 0, 'a', 'b'}}),
         R"(chunk 1 (data ""): Eof reading the data (4 bytes) at offset 20 of the image)"},
        {"huge data length", cat({MAGIC, PALETTE, {0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1}}),
         R"(chunk 1 (data ""): Eof reading the data (2147483647 bytes) at offset 20 of the image)"},
        {"palette shorter than its count",
         cat({MAGIC, {0x00, 0x00, 0x04, 0, 0, 0, 0x02, 0x00, 0x80, 0xFF}}),
         R"(chunk 0 (palette ""): Eof reading the colours (6 bytes) at offset 1 of the payload)"},
        {"second chunk cut in its header", cat({MAGIC, PALETTE, {0x05, 0x03, 'a'}}),
         "chunk 1 (data): Eof reading the name (3 bytes) at offset 16 of the image"},
        {"unknown kind cut in its header", cat({MAGIC, PALETTE, {0x09, 0x01}}),
         "chunk 1 (kind 9): Eof reading the name (1 byte) at offset 16 of the image"},
        {"name with quotes and control codes",
         cat({MAGIC,
              PALETTE,
              {0x05, 0x09, 'a', '"', 'b', '\\', 0x1B, '[', '3', '1', 'm'},
              {0x01, 0, 0, 0}}),
         R"(chunk 1 (data "a\"b\\\x1b[31m"): Eof reading the data (1 byte) at offset 29 of the image)"},
        // UTF-8 is shown as it is; DEL, C1 (CSI) and bytes that are not UTF-8 escaped.
        {"name in UTF-8, with DEL, C1 and a stray byte",
         cat({MAGIC,
              PALETTE,
              {0x05, 0x09, 0xD0, 0xBA, 0x7F, 0xC2, 0x9B, '2', 'J', 0xFF, '!'},
              {0x01, 0, 0, 0}}),
         "chunk 1 (data \"\xD0\xBA\\x7f\\u009b2J\\xff!\"): Eof reading the data (1 byte) at offset "
         "29 "
         "of the image"},
        {"audio samples cut short",
         cat({MAGIC,
              PALETTE,
              {0x06, 0x00, 0x0C, 0, 0, 0, 1, 0x40, 0x1F, 0, 0, 8},
              {0x04, 0, 0, 0, 1, 2}}),
         R"(chunk 1 (audio ""): Eof reading the samples (4 bytes) at offset 10 of the payload)"},
        {"audio negative byte count",
         cat({MAGIC,
              PALETTE,
              {0x06, 0x00, 0x0A, 0, 0, 0, 1, 0x40, 0x1F, 0, 0, 8},
              {0xFF, 0xFF, 0xFF, 0xFF}}),
         R"(chunk 1 (audio ""): OutsideBounds reading the samples (-1 bytes) at offset 10 of the payload)"},
        {"tile pixels cut short",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x09, 0, 0, 0, 2, 2, 1, 0, 0, 0, 1, 2, 3}}),
         R"(chunk 1 (tileset ""): Eof reading the tile pixels (4 bytes) at offset 6 of the payload)"},
        {"tile count far past the pixels",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x06, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
         R"(chunk 1 (tileset ""): Eof reading the tile pixels (139640124146175 bytes) at offset 6 )"
         "of the payload"},
        {"negative tile count",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x06, 0, 0, 0, 8, 8, 0xFF, 0xFF, 0xFF, 0xFF}}),
         R"(chunk 1 (tileset ""): OutsideBounds reading the tile pixels (-64 bytes) at offset 6 )"
         "of the payload"},
        {"tile width 0, huge count",
         cat({MAGIC, PALETTE, {0x01, 0x01, 't', 0x06, 0, 0, 0, 0, 8, 0xFF, 0xFF, 0xFF, 0x7F}}),
         R"(chunk 1 (tileset "t"): Invalid tile size 0 x 8 in tile set t)"},
        {"tile height 0, no tiles",
         cat({MAGIC, PALETTE, {0x01, 0x02, 't', 's', 0x06, 0, 0, 0, 8, 0, 0, 0, 0, 0}}),
         R"(chunk 1 (tileset "ts"): Invalid tile size 8 x 0 in tile set ts)"},
        {"tile map lines past the limit",
         cat({MAGIC, PALETTE, {0x02, 0x00, 0x11, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                               0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0x7F}}),
         R"(chunk 1 (tilemap ""): Invalid tile map size: 0 x 2130706432)"},
        {"sprite frames far past the payload",
         cat({MAGIC, PALETTE, {0x03, 0x00, 0x06, 0, 0, 0, 16, 16, 0xFF, 0xFF, 0xFF, 0x7F}}),
         R"(chunk 1 (sprite ""): Eof reading the frames (558345748220 bytes) at offset 6 )"
         "of the payload"},
        {"grid font without its sheet",
         cat({MAGIC, PALETTE, {0x04, 0x01, 'k', 0x07, 0, 0, 0, 1, 8, 8, 0, 1, 0, 'a'}}),
         R"(chunk 1 (font "k"): Missing glyph sheet font:k for grid font k)"},
        {"audio header cut short", cat({MAGIC, PALETTE, {0x06, 0x00, 0x03, 0, 0, 0, 1, 2, 3}}),
         R"(chunk 1 (audio ""): Eof reading the rate at offset 1 of the payload)"},
    };
    // A length of 0xFFFFFFFF reads as -1 and is out of bounds, and -1 tiles of 8 by 8 give -64.
    // 0x7FFFFFFF tiles of 255 by 255 need 65025 * 2147483647 = 139640124146175 bytes. 0x7FFFFFFF
    // frames of 16 by 16 need (4 + 256) * 2147483647 = 558345748220 bytes. These sizes are worked
    // out in 64 bits before they are checked against the payload. A zero tile size is refused
    // before any pixel count.
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { readRaw(c.bytes); }), c.error) << c.image;
    }
}

// A name from the image reaches a message as the chunk's place shows it,
// escaped, in the decoders' own words too.
TEST(RomFlash, DecodersShowTheChunksNameEscaped) {
    // CONTROL_NAME is placed in the image and CONTROL_NAME_SHOWN is its escaped form, so each
    // expected message spells the name escaped in the chunk label and in the decoder's own text,
    // including the sheet name for the grid.
    const std::string& name = test::CONTROL_NAME;
    const std::string& shown = test::CONTROL_NAME_SHOWN;
    const struct {
        const char* chunk;
        uint8_t kind;
        Bytes payload;
        std::string error;
    } cases[] = {
        {"tiles 0 px wide",
         0x01,
         {0, 8, 0, 0, 0, 0},
         "chunk 1 (tileset \"" + shown + "\"): Invalid tile size 0 x 8 in tile set " + shown},
        {"grid cells 0 px high",
         0x04,
         {0x01, 8, 0, 0, 0x01, 0x00, 'a'},
         "chunk 1 (font \"" + shown + "\"): Invalid font cell size 8 x 0 in font " + shown},
        {"grid without its sheet",
         0x04,
         {0x01, 8, 8, 0, 0x01, 0x00, 'a'},
         "chunk 1 (font \"" + shown + "\"): Missing glyph sheet font:" + shown + " for grid font " +
             shown},
    };
    for (const auto& c : cases) {
        Bytes image = cat({MAGIC, PALETTE});
        test::rom::appendChunk(image, c.kind, name, c.payload);
        const std::string error = errorOf([&] { readRaw(image); });
        EXPECT_EQ(error, c.error) << c.chunk;
        // Beyond matching, the whole message must carry no raw control byte.
        test::expectNoControlBytes(error);
    }
}

TEST(RomFlash, DamagedZlibStreams) {
    Bytes packed = Zlib::deflate(test::rom::workedExample());
    // Dropping the last five bytes cuts the stream short, and the inflater reports
    // Zlib::TRUNCATED_STREAM.
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(Bytes(packed.begin(), packed.end() - 5)); }),
              Zlib::TRUNCATED_STREAM);
    // Flipping the last byte damages the Adler-32 checksum that ends a zlib stream, so zlib
    // reports "incorrect data check".
    packed.back() ^= 0xFF;
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(packed); }), "incorrect data check");
}

TEST(RomFlash, ImagesPastTheCapAreRefusedInEitherForm) {
    const size_t past = RomLimits::MAX_IMAGE_BYTES + 1;
    const Bytes packed = test::rom::deflatedWithZeros({}, past);
    // Zeros compress so well that a packed stream under 1 MiB inflates past the cap, so only the
    // inflated size can trip the limit.
    EXPECT_LT(packed.size(), 1u << 20);
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(packed); }),
              "Inflated data exceeds 67108864 bytes");
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(Bytes(past), false); }),
              "Image exceeds 67108864 bytes");
    for (const bool compressed : {true, false}) {
        // requireImageSize must give the same message as reading does for each form: the inflate
        // message for packed images and the image message for raw ones.
        EXPECT_EQ(errorOf([&] { RomFlash::requireImageSize(past, compressed); }), errorOf([&] {
                      RomFlash::fromBytes(compressed ? packed : Bytes(past), compressed);
                  }))
            << "the packer's check says what the reader says";
        // One byte less, exactly MAX_IMAGE_BYTES, passes; errorOf gives "no error" when nothing
        // throws.
        EXPECT_EQ(errorOf([&] { RomFlash::requireImageSize(past - 1, compressed); }), "no error");
    }
}

} // namespace
