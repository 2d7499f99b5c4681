/*
 * Decodes hand-built tile map payloads with TilemapChunk. The header is a one-byte tile set name
 * length and the name, 32-bit x and y, then 32-bit column and line counts. Cells follow line by
 * line, 5 bytes each: a 16-bit index and flipX, flipY and rot90cw bytes, each true only when
 * exactly 1. Sizes are checked before the map exists: sign and per-side limit first, then whether
 * the payload holds every cell, then the total cell limit. Lines and cells are charged to the
 * budget in that order, and encode mirrors decode.
 */
#include "morv/rom/TilemapChunk.h"

#include "morv/Tilemap.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

namespace {

using morv::rom::AssetBudget;
using morv::rom::RomLimits;
using morv::rom::TilemapChunk;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;

// The tile set is looked up by name in tilesets, empty by default.
std::shared_ptr<morv::Tilemap> decode(Bytes payload, const morv::TilesetMap& tilesets = {}) {
    return TilemapChunk("m", std::make_shared<Bytes>(std::move(payload))).getTilemap(tilesets);
}

// An 18-byte header naming tile set "t" at (-3, 7).
Bytes header(int32_t hTiles, int32_t vTiles) {
    auto le = [](int32_t v) {
        // Going through uint32_t keeps the two's complement bytes of negatives such as -3.
        const auto u = static_cast<uint32_t>(v);
        return Bytes{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                     static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    };
    return cat({{0x01, 't'}, le(-3), le(7), le(hTiles), le(vTiles)});
}

TEST(TilemapChunk, CellsLineByLineWithFlagsSetOnlyByOne) {
    morv::TilesetMap tilesets;
    tilesets["t"] = std::make_shared<morv::Tileset>(8, 8);
    // The (0, 1) cell's flag bytes 2 and FF both read as false, since only 1 sets a flag.
    auto map = decode(cat({header(2, 2),
                           {0x01, 0x00, 0x01, 0x00, 0x00},   // (0, 0): 1, flipX
                           {0x34, 0x12, 0x00, 0x01, 0x01},   // (1, 0): 0x1234, flipY, turned
                           {0x00, 0x00, 0x02, 0xFF, 0x00},   // (0, 1): flags other than 1
                           {0xFF, 0xFF, 0x01, 0x01, 0x01}}), // (1, 1): 65535, all
                      tilesets);
    EXPECT_EQ(map->tileset, tilesets["t"]);
    EXPECT_EQ(map->x, -3);
    EXPECT_EQ(map->y, 7);
    EXPECT_EQ(map->hTiles(), 2);
    EXPECT_EQ(map->vTiles(), 2);
    EXPECT_FALSE(map->name.has_value()) << "the chunk's name is not given to the map";
    const struct {
        int32_t col, line, index;
        bool flipX, flipY, rot90cw;
    } cells[] = {
        {0, 0, 1, true, false, false},
        {1, 0, 0x1234, false, true, true},
        {0, 1, 0, false, false, false},
        {1, 1, 65535, true, true, true},
    };
    for (const auto& c : cells) {
        const morv::TileCellPtr cell = map->get(c.col, c.line);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->index, c.index) << c.col << "," << c.line;
        EXPECT_EQ(cell->flipX, c.flipX) << c.col << "," << c.line;
        EXPECT_EQ(cell->flipY, c.flipY) << c.col << "," << c.line;
        EXPECT_EQ(cell->rot90cw, c.rot90cw) << c.col << "," << c.line;
    }
}

TEST(TilemapChunk, AMissingTileSetLeavesTheMapWithout) {
    // No "t" among the tile sets: decoding still succeeds, with a null tileset.
    auto map = decode(header(0, 0));
    EXPECT_EQ(map->tileset, nullptr);
}

TEST(TilemapChunk, SizesAreCheckedBeforeTheMapIsBuilt) {
    const struct {
        const char* map;
        Bytes payload;
        const char* error;
    } cases[] = {
        {"negative columns", header(-1, 2), "Invalid tile map size: -1 x 2"},
        {"negative lines", header(2, INT32_MIN), "Invalid tile map size: 2 x -2147483648"},
        {"lines past the limit", header(0, RomLimits::MAX_TILEMAP_SIDE + 1),
         "Invalid tile map size: 0 x 65537"},
        {"cells far past the payload", header(65536, 65536),
         "Eof reading the cells (21474836480 bytes) at offset 18 of the payload"},
        {"cells past the limit, all there", cat({header(1025, 1024), Bytes(5 * 1025 * 1024)}),
         "Too many cells (1049600, at most 1048576)"},
        {"last cell cut short", cat({header(1, 1), {0, 0, 0, 0}}),
         "Eof reading the cells (5 bytes) at offset 18 of the payload"},
        {"header cut short",
         {0x01, 't', 0, 0, 0, 0},
         "Eof reading the map's y at offset 6 of the payload"},
    };
    // 65,536 × 65,536 × 5 = 21,474,836,480 bytes are reported missing before the cell limit is
    // reached. 1025 × 1024 = 1,049,600 cells pass 1024 × 1024 only once every cell's bytes are
    // present. Offset 18 ends the header, and y starts at 6, after the name and x.
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { decode(c.payload); }), c.error) << c.map;
    }
    // Exactly MAX_TILEMAP_SIDE lines, with no columns, is accepted.
    EXPECT_EQ(decode(header(0, RomLimits::MAX_TILEMAP_SIDE))->vTiles(),
              RomLimits::MAX_TILEMAP_SIDE);
}

TEST(TilemapChunk, LinesAndCellsAreChargedBeforeTheMapIsBuilt) {
    // 3 × 2 cells × 5 bytes = 30.
    const TilemapChunk chunk("m", std::make_shared<Bytes>(cat({header(3, 2), Bytes(30)})));
    AssetBudget budget;
    chunk.getTilemap({}, budget);
    EXPECT_EQ(budget.charged(),
              2 * RomLimits::TILEMAP_LINE_BYTES + 6 * RomLimits::TILEMAP_CELL_BYTES);
    // Room for the cells alone, but the lines are charged first, so the cells' charge fails.
    AssetBudget small(6 * RomLimits::TILEMAP_CELL_BYTES);
    EXPECT_EQ(errorOf([&] { chunk.getTilemap({}, small); }), "Decoded assets exceed 576 bytes");
    // A refused charge is not recorded.
    EXPECT_EQ(small.charged(), 2 * RomLimits::TILEMAP_LINE_BYTES) << "the cells were refused";
}

TEST(TilemapChunk, EncodeRoundTripsAndRefusesEmptyCells) {
    morv::Tilemap map(nullptr, 2, 1);
    map.x = 4;
    map.set(0, 0, 9, false, true);
    // Cell (1, 0) was never set, and an empty cell has no encoding.
    EXPECT_EQ(errorOf([&] { TilemapChunk::encode("m", "t", map); }),
              "Empty tile map cell (col: 1, line: 0) cannot be stored");
    map.set(1, 0, 300, true, false, true);
    morv::TilesetMap tilesets;
    tilesets["t"] = std::make_shared<morv::Tileset>(4, 4);
    auto back = TilemapChunk::encode("m", "t", map).getTilemap(tilesets);
    // Encoding 1025 × 1024 cells is refused, naming the map.
    EXPECT_EQ(errorOf([&] { TilemapChunk::encode("m", "t", morv::Tilemap(nullptr, 1025, 1024)); }),
              "Too many cells in tile map m (1049600, at most 1048576)")
        << "a map the reader would refuse";
    EXPECT_EQ(back->tileset, tilesets["t"]);
    EXPECT_EQ(back->x, 4);
    EXPECT_EQ(back->get(0, 0)->index, 9);
    EXPECT_TRUE(back->get(0, 0)->flipY);
    EXPECT_EQ(back->get(1, 0)->index, 300);
    EXPECT_TRUE(back->get(1, 0)->rot90cw);
}

} // namespace
