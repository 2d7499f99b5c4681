// A tile map copied from its picture against the same map drawn cell by cell
// through a target whose seti is its own, over frames with the map changed
// between them in every way that changes what it draws: cells placed, changed
// in place or emptied, colour maps, the index map, the tile set's bytes, the
// tile set itself, the size, the scroll, the wrap and the window, and an
// interrupt set and taken away.

#include "morv/TilemapPicture.h"

#include "morv/FrameBuffer.h"
#include "morv/Tilemap.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace {

using morv::Tilemap;
using morv::TilemapPicture;
using morv::Tileset;
using test::Awkward;

std::shared_ptr<morv::IndexMap> randomColorMap(Awkward& a) {
    auto map = std::make_shared<morv::IndexMap>();
    for (int k = a.integer(1, 6); k > 0; --k) {
        // 256 and -256 are stored as the byte 0 without being transparent.
        map->set(a.integer(0, 28), a.chance(0.1)   ? 0
                                   : a.chance(0.1) ? (a.chance(0.5) ? 256 : -256)
                                                   : a.integer(1, 300));
    }
    return map;
}

void placeRandomCell(Tilemap& map, Awkward& a) {
    const int32_t col = a.integer(0, map.hTiles() - 1);
    const int32_t line = a.integer(0, map.vTiles() - 1);
    if (a.chance(0.15)) {
        map.place(col, line, nullptr);
        return;
    }
    const int32_t numTiles = map.tileset->numTiles();
    map.set(col, line, a.chance(0.1) ? a.integer(-2, numTiles + 2) : a.integer(0, numTiles - 1),
            a.chance(0.3), a.chance(0.3), a.chance(0.25),
            a.chance(0.05) ? randomColorMap(a) : nullptr);
}

// One change of the kinds a picture has to notice, or of the view on it.
void changeRandomly(Tilemap& map, std::shared_ptr<Tileset>& other, Awkward& a) {
    switch (a.integer(0, 13)) {
    case 0:
        placeRandomCell(map, a);
        break;
    case 1:
        if (const morv::TileCellPtr cell =
                map.get(a.integer(0, map.hTiles() - 1), a.integer(0, map.vTiles() - 1))) {
            cell->index = a.integer(0, 5);
            cell->flipX = a.chance(0.5);
            cell->rot90cw = a.chance(0.3);
        }
        break;
    case 2:
        if (const morv::TileCellPtr cell =
                map.get(a.integer(0, map.hTiles() - 1), a.integer(0, map.vTiles() - 1))) {
            if (!cell->colorMap || a.chance(0.3)) {
                cell->colorMap = std::make_shared<morv::IndexMap>();
            }
            cell->colorMap->set(a.integer(0, 28), a.chance(0.1) ? 256 : a.integer(0, 28));
        }
        break;
    case 3:
        map.indexMap->set(a.integer(0, 5), a.integer(-1, 8));
        break;
    case 4:
        if (!map.tileset->tilesData()->empty()) {
            Tileset::Bytes& bytes = *map.tileset->tilesData();
            bytes[static_cast<size_t>(a.integer(0, static_cast<int32_t>(bytes.size()) - 1))] =
                static_cast<uint8_t>(a.integer(0, 28));
        }
        break;
    case 5:
        std::swap(map.tileset, other);
        break;
    case 6:
        map.resize(a.integer(1, 7), a.integer(1, 6));
        break;
    case 7:
        map.scrollX = a.real(-20, 20);
        map.scrollY = a.real(-20, 20);
        break;
    case 8:
        map.wrapX = a.chance(0.5);
        map.wrapY = a.chance(0.5);
        break;
    case 9:
        map.x = a.integer(-10, 10);
        map.y = a.integer(-10, 10);
        map.width = a.integer(-2, 40);
        map.height = a.integer(-2, 30);
        break;
    case 10:
        map.rasterInrpt = a.chance(0.5) ? morv::noneInterruptFunc
                                        : morv::RasterInterrupt([&map](int32_t row, int32_t) {
                                              map.scrollX = row * 0.5;
                                              return morv::InterruptResult::NONE;
                                          });
        break;
    case 11:
        map.indexMap = std::make_shared<morv::IndexMap>();
        break;
    default:
        // Nothing: the picture is copied as it stands.
        map.scrollY += a.integer(-3, 3);
        break;
    }
}

// The fast target of the pair copied from the picture, the other drawn cell
// by cell.
void drawBoth(test::TargetPair& pair, TilemapPicture& picture, const Tilemap& map) {
    pair.draw([&](morv::Bitmap& target) {
        if (&target == &pair.fast()) {
            picture.draw(target, map);
        } else {
            Tilemap::tilemap(target, map);
        }
    });
}

TEST(TilemapPicture, CopiesWhatTheCellsDrawFrameAfterFrame) {
    int64_t copies = 0;
    int64_t frames = 0;
    for (const test::TargetSetup& setup : test::randomSetups(77, 300)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        std::shared_ptr<Tileset> other = a.tileset();
        Tilemap map(a.tileset(), a.integer(1, 6), a.integer(1, 5));
        for (int k = map.hTiles() * map.vTiles(); k > 0; --k) {
            placeRandomCell(map, a);
        }
        map.scrollX = a.integer(-12, 12);
        map.scrollY = a.real(-12, 12);
        map.wrapX = a.chance(0.6);
        map.wrapY = a.chance(0.6);
        TilemapPicture picture;
        test::TargetPair pair(setup);
        for (int frame = 0; frame < 12; ++frame) {
            SCOPED_TRACE(frame);
            drawBoth(pair, picture, map);
            ASSERT_TRUE(pair.same());
            copies += picture.copied() ? 1 : 0;
            ++frames;
            changeRandomly(map, other, a);
        }
    }
    // Many frames are copies, the comparison is not with the cells alone;
    // the others follow a change of the tile set, the index map or the size,
    // or an interrupt.
    EXPECT_GT(copies, frames / 4);
}

// The level's ground: 32 x 60 cells of 8 x 8 on a 256 x 240 screen, over
// scrolls of every kind; the ones whose columns follow the whole part are
// copied, from the first drawing on. With cells only flipped every line is
// built by copying tile rows; with some turned, by the renderer.
TEST(TilemapPicture, ScrollsOfEveryKind) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double scrollX;
        double scrollY;
        bool wrap;
        bool copied;
    } table[] = {
        {0, 120, false, true},  {0, 120.4, false, true},       {0, -7.5, false, true},
        {0, -7.5, true, true},  {0, 470.25, true, true},       {0, 1e9 + 0.5, true, true},
        {0, -1e9, true, true},  {3, 0, false, true},           {-3.25, 0, false, true},
        {-3.25, 0, true, true}, {250.5, -9.75, true, true},    {1 - 0x1p-30, 0, true, false},
        {nan, 0, true, false},  {0, nan, true, true},          {inf, 0, false, false},
        {0, -inf, false, true}, {2147483648.0, 5, true, true}, {3e9, 0, true, false},
    };
    auto tileset = std::make_shared<Tileset>(8, 8, [] {
        Awkward a(5);
        return std::make_shared<Tileset::Bytes>(a.bytes(29 * 64));
    }());
    for (const bool turned : {false, true}) {
        Tilemap map(tileset, 32, 60);
        Awkward a(6);
        for (int32_t line = 0; line < 60; ++line) {
            for (int32_t col = 0; col < 32; ++col) {
                // Some numbers past the set: those cells draw nothing.
                map.set(col, line, a.integer(0, 30), a.chance(0.1), a.chance(0.1),
                        turned && a.chance(0.1));
            }
        }
        map.height = 240;
        for (const auto& row : table) {
            SCOPED_TRACE(testing::Message() << row.scrollX << ", " << row.scrollY << ", "
                                            << row.wrap << (turned ? ", turned" : ""));
            map.scrollX = row.scrollX;
            map.scrollY = row.scrollY;
            map.wrapX = map.wrapY = row.wrap;
            test::TargetSetup setup;
            setup.width = 256;
            setup.height = 240;
            TilemapPicture picture;
            for (int frame = 0; frame < 2; ++frame) {
                test::TargetPair pair(setup);
                drawBoth(pair, picture, map);
                EXPECT_TRUE(pair.same());
                EXPECT_EQ(picture.copied(), row.copied);
            }
        }
    }
}

// A gate opening: one changed cell redraws its own line of the picture and
// no other; a cell changed in place does the same.
TEST(TilemapPicture, RedrawsOnlyTheLinesThatChanged) {
    auto tileset = std::make_shared<Tileset>(
        2, 2, std::make_shared<Tileset::Bytes>(Tileset::Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    Tilemap map(tileset, 4, 5);
    map.fill(0);
    TilemapPicture picture;
    morv::FrameBuffer fb(8, 10);
    picture.draw(fb, map);
    EXPECT_EQ(picture.linesDrawn(), 5);
    picture.draw(fb, map);
    EXPECT_EQ(picture.linesDrawn(), 5);

    map.place(1, 3, nullptr);
    fb.fill(9);
    picture.draw(fb, map);
    EXPECT_EQ(picture.linesDrawn(), 6);
    EXPECT_EQ(fb.get(2, 6), 9);
    EXPECT_EQ(fb.get(0, 6), 1);

    map.get(2, 0)->index = 1;
    picture.draw(fb, map);
    EXPECT_EQ(picture.linesDrawn(), 7);
    EXPECT_EQ(fb.get(4, 0), 5);
    EXPECT_TRUE(picture.copied());
}

// A colour of 256 is not transparent but is stored as the byte 0, which the
// picture cannot tell from nothing drawn: such a map is drawn cell by cell,
// and copied again once the colour is gone.
TEST(TilemapPicture, AColourStoredAsZeroIsDrawnCellByCell) {
    auto tileset =
        std::make_shared<Tileset>(1, 1, std::make_shared<Tileset::Bytes>(Tileset::Bytes{3}));
    Tilemap map(tileset, 2, 1);
    auto colors = std::make_shared<morv::IndexMap>();
    colors->set(3, 256);
    map.set(0, 0, 0, false, false, false, colors);
    map.set(1, 0, 0);
    TilemapPicture picture;
    morv::FrameBuffer fb(2, 1);
    picture.draw(fb, map);
    fb.fill(9);
    picture.draw(fb, map);
    EXPECT_FALSE(picture.copied());
    EXPECT_EQ(fb.get(0, 0), 0);
    EXPECT_EQ(fb.get(1, 0), 3);

    colors->set(3, 5);
    fb.fill(9);
    picture.draw(fb, map);
    EXPECT_TRUE(picture.copied());
    EXPECT_EQ(fb.get(0, 0), 5);
}

// Maps whose picture would be too large are drawn cell by cell, without one.
TEST(TilemapPicture, LargeMapsAreDrawnCellByCell) {
    const struct {
        int32_t tile;
        int32_t hTiles;
        int32_t vTiles;
        bool copied;
    } table[] = {
        {8, 128, 128, true},  // 1024 x 1024 pixels: the largest picture
        {8, 129, 128, false}, // one column of tiles more
        {1, 65536, 1, false}, // cells and width past the bounds
        {1, 64, 1024, true},  // 65,536 cells of one pixel
        {1, 1, 16385, false}, // taller than any bitmap
        {1, 2, 65536, false}, // past the cells bound
        {8, 2049, 1, false},  // wider than any bitmap
        {1024, 1, 1, false},  // a tile set larger than is compared at every drawing
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.tile << ", " << row.hTiles << " x " << row.vTiles);
        auto tileset = std::make_shared<Tileset>(
            row.tile, row.tile,
            std::make_shared<Tileset::Bytes>(static_cast<size_t>(row.tile) * row.tile, 7));
        Tilemap map(tileset, row.hTiles, row.vTiles);
        map.set(0, 0, 0);
        map.set(row.hTiles - 1, row.vTiles - 1, 0);
        TilemapPicture picture;
        morv::FrameBuffer fb(16, 16);
        morv::FrameBuffer expected(16, 16);
        picture.draw(fb, map);
        picture.draw(fb, map);
        Tilemap::tilemap(expected, map);
        EXPECT_EQ(picture.copied(), row.copied);
        EXPECT_EQ(picture.linesDrawn() > 0, row.copied);
        EXPECT_TRUE(std::equal(fb.data().begin(), fb.data().end(), expected.data().begin()));
    }
}

} // namespace
