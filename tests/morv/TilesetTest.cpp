/*
 * Checks how a Tileset splits one flat byte buffer into equal tiles of width times height pixel
 * indices, and how its reads, copies, appends and drawing treat that buffer. Reads use a flat
 * offset, tile times tile size plus y times width plus x, so a coordinate past a row spills into
 * the next row or tile. A tile count is worked out from the buffer's current size on each call.
 * Adding a tile swaps in a fresh buffer and leaves the caller's one as it was.
 */
#include "morv/Tileset.h"

#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"
#include "tests/support/RecordingBitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

using morv::Tileset;
using Bytes = std::vector<uint8_t>;

// Fills n bytes with 0, 1, 2, and so on, wrapping past 255, so each byte's value shows its offset
// modulo 256.
std::shared_ptr<Bytes> counting(size_t n) {
    auto bytes = std::make_shared<Bytes>(n);
    std::iota(bytes->begin(), bytes->end(), uint8_t{0});
    return bytes;
}

TEST(Tileset, SizesAndTileCounts) {
    // 1856 bytes of 8 by 8 tiles give 1856 / 64 = 29 whole tiles.
    Tileset shipped(8, 8, counting(1856));
    EXPECT_EQ(shipped.tileSize(), 64);
    EXPECT_EQ(shipped.numTiles(), 29);
    // Data that is empty, absent, or has zero width yields no tiles and no error.
    EXPECT_EQ(Tileset(8, 8, std::make_shared<Bytes>()).numTiles(), 0);
    EXPECT_EQ(Tileset(8, 8).numTiles(), 0);
    EXPECT_EQ(Tileset(0, 8).numTiles(), 0);
    // A 3 by 2 tile holds 6 bytes, so 12 bytes make 2 tiles.
    EXPECT_EQ(Tileset(3, 2, counting(12)).numTiles(), 2);
    // 65536 squared is 2^32, which overflows 32 bits, so the tile size must be computed in 64
    // bits.
    EXPECT_EQ(Tileset(65536, 65536).tileSize(), int64_t{1} << 32);
}

TEST(Tileset, BadDataRaises) {
    // 1855 is not a multiple of 64.
    EXPECT_MORV_ERROR(Tileset(8, 8, counting(1855)), "Invalid tile data size");
    // A zero dimension with a buffer attached fails the divisibility check, even when that buffer
    // is empty.
    EXPECT_MORV_ERROR(Tileset(0, 8, counting(64)), "Mod by 0 Error.");
    EXPECT_MORV_ERROR(Tileset(8, 0, std::make_shared<Bytes>()), "Mod by 0 Error.");
}

TEST(Tileset, KeepsTheCallersBufferItself) {
    auto data = counting(128);
    Tileset set(8, 8, data);
    // The set holds the same shared buffer, so the caller's later writes show through.
    EXPECT_EQ(set.tilesData(), data);
    (*data)[64] = 200;
    // Offset 64 is the first pixel of tile 1.
    EXPECT_EQ(set.getIndex(1, 0, 0), 200);
}

TEST(Tileset, GetIndexReadsTheTilePictureAndZeroOutside) {
    Tileset set(8, 8, counting(1856));
    // Tile 28, pixel (7, 7) is offset 28 * 64 + 7 * 8 + 7 = 1855, the last byte.
    EXPECT_EQ(set.getIndex(28, 7, 7), 1855 % 256);
    EXPECT_EQ(set.getIndex(29, 0, 0), 0);
    EXPECT_EQ(set.getIndex(0, -1, 0), 0);
    // x = 8 gives offset 8, which is also row 1 at x = 0.
    EXPECT_EQ(set.getIndex(0, 8, 0), set.getIndex(0, 0, 1));
    // Offset 64 - 8 = 56 is tile 0, row 7.
    EXPECT_EQ(set.getIndex(1, 0, -1), set.getIndex(0, 0, 7));
    // Extreme arguments and a huge tile size must give 0 without wrapping into a valid offset.
    EXPECT_EQ(set.getIndex(INT32_MAX, INT32_MAX, INT32_MAX), 0);
    EXPECT_EQ(set.getIndex(INT32_MIN, INT32_MIN, INT32_MIN), 0);
    Tileset huge(INT32_MAX, INT32_MAX);
    EXPECT_EQ(huge.getIndex(INT32_MAX, INT32_MAX, INT32_MAX), 0);
}

TEST(Tileset, GetTileDataCopiesOneTile) {
    Tileset set(2, 2, counting(8));
    // Tile 1 of 2 by 2 tiles is bytes 4 to 7.
    EXPECT_EQ(set.getTileData(1), (Bytes{4, 5, 6, 7}));
    Bytes copy = set.getTileData(0);
    copy[0] = 9;
    // Editing the returned vector leaves the set's data untouched, so the result is a copy.
    EXPECT_EQ(set.getIndex(0, 0, 0), 0);
    EXPECT_MORV_ERROR(set.getTileData(2), "OutsideBounds");
    EXPECT_MORV_ERROR(set.getTileData(-1), "OutsideBounds");
    // Out-of-range tile indexes raise, even when tile size times index would overflow.
    EXPECT_MORV_ERROR(Tileset(INT32_MAX, INT32_MAX).getTileData(INT32_MAX), "OutsideBounds");
}

TEST(Tileset, AddTileAppendsInANewBuffer) {
    auto data = counting(1856);
    Tileset set(8, 8, data);
    set.addTile(Bytes(64, 3));
    EXPECT_EQ(set.numTiles(), 30);
    EXPECT_EQ(set.getIndex(29, 5, 5), 3);
    // The appended tile went into a new buffer.
    EXPECT_EQ(data->size(), 1856u) << "the caller's buffer is left alone";
    EXPECT_NE(set.tilesData(), data);

    // A failed add leaves the count unchanged.
    EXPECT_MORV_ERROR(set.addTile(Bytes(63, 1)), "Invalid tile data size");
    EXPECT_EQ(set.numTiles(), 30);
}

TEST(Tileset, NumTilesFollowsAResizedSharedBuffer) {
    auto data = counting(64);
    Tileset set(4, 4, data);
    EXPECT_EQ(set.numTiles(), 4);
    data->resize(32);
    // After the shared buffer shrinks to 32 bytes, 32 / 16 = 2 tiles.
    EXPECT_EQ(set.numTiles(), 2);
}

TEST(Tileset, DrawTileRastersOneTileThroughTheColourMap) {
    // Two 2 by 2 tiles. Judging by the results, pixels marked '.' hold index 0, which is not
    // drawn.
    auto data = std::make_shared<Bytes>(test::pixels({"12", "3.", "45", ".6"}));
    Tileset set(2, 2, data);
    auto draw = [&](int32_t tile, const morv::IndexMap* map) {
        morv::Bitmap b(4, 3);
        b.fill(14);
        // Draws at offset (1, 1) into a 4 by 3 bitmap filled with 14, so the tile lands in columns
        // 1 and 2 of rows 1 and 2.
        set.drawTile(b, tile, 1, 1, map);
        return test::picture(b);
    };
    EXPECT_EQ(draw(0, nullptr), test::grid({"eeee", "e12e", "e3ee"}));
    EXPECT_EQ(draw(1, nullptr), test::grid({"eeee", "e45e", "ee6e"}));
    morv::IndexMap map;
    map.set(0, 7);
    map.set(4, 0);
    // The map sends 4 to 0, which then goes undrawn, and 0 to 7, which now shows.
    EXPECT_EQ(draw(1, &map), test::grid({"eeee", "ee5e", "e76e"}));
    // Tile 2 is past the end, so it reads 0 everywhere and draws nothing unless 0 is mapped.
    EXPECT_EQ(draw(2, &map), test::grid({"eeee", "eeee", "eeee"}));
    // A negative tile reads 0 for every pixel: visible only through the map.
    EXPECT_EQ(draw(-1, nullptr), test::grid({"eeee", "eeee", "eeee"}));
    EXPECT_EQ(draw(-1, &map), test::grid({"eeee", "e77e", "e77e"}));
}

TEST(Tileset, DrawTileSurvivesASetiThatGrowsTheSet) {
    // A bitmap whose first pixel write appends a tile to the set that is drawing into it.
    struct Growing : test::RecordingBitmap {
        Tileset* set = nullptr;
        using RecordingBitmap::RecordingBitmap;
        morv::Bitmap& seti(int32_t x, int32_t y, int32_t value, bool transparent) override {
            if (calls.empty()) {
                set->addTile(Bytes(4, 9)); // replaces the buffer being drawn
            }
            return RecordingBitmap::seti(x, y, value, transparent);
        }
    };
    Tileset set(2, 2, std::make_shared<Bytes>(test::pixels({"12", "34"})));
    Growing b(2, 2);
    b.set = &set;
    set.drawTile(b, 0, 0, 0);
    // The drawing still shows the original tile's pixels, so drawTile keeps using the buffer it
    // started with even after addTile replaces it.
    EXPECT_EQ(test::picture(b), test::grid({"12", "34"}));
    EXPECT_EQ(set.numTiles(), 2);
}

} // namespace
