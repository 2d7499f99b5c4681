/*
 * Tests for Tilemap and its renderer, drawn into small Bitmaps and compared as text grids, where
 * each pixel is a hex digit and '.' is 0. The helpers tiles, threeTiles and sample build tile sets
 * and a 3 x 2 map from such rows, and drawn renders a map through its own window and colour map
 * and returns the picture. The tests cover construction defaults, cell placement and bounds,
 * resizing, cloning and moving, tile turns and flips, index and colour maps, window placement,
 * scroll rounding and wrapping, and raster interrupts that change the map while it is drawn.
 */
#include "morv/Tilemap.h"

#include "morv/FrameBuffer.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using morv::Bitmap;
using morv::IndexMap;
using morv::InterruptResult;
using morv::TileCell;
using morv::Tilemap;
using morv::Tileset;
using test::grid;
using test::picture;
using test::pixels;

// Rows are read top to bottom as one byte stream, so each run of h rows of w pixels makes one
// tile; threeTiles turns 6 rows of 2 into 3 tiles.
std::shared_ptr<Tileset> tiles(int32_t w, int32_t h, std::initializer_list<std::string_view> rows) {
    return std::make_shared<Tileset>(w, h, std::make_shared<Tileset::Bytes>(pixels(rows)));
}

// Three 2 x 2 tiles: 0 is "12/34", 1 is "56/78", 2 is "9a/bc".
std::shared_ptr<Tileset> threeTiles() {
    return tiles(2, 2, {"12", "34", "56", "78", "9a", "bc"});
}

// 3 x 2 cells, 6 x 4 pixels:
//   12569a
//   3478bc
//   9a5612
//   bc7834
Tilemap sample() {
    Tilemap map(threeTiles(), 3, 2);
    const int32_t cells[2][3] = {{0, 1, 2}, {2, 1, 0}};
    for (int32_t line = 0; line < 2; ++line) {
        for (int32_t col = 0; col < 3; ++col) {
            map.set(col, line, cells[line][col]);
        }
    }
    return map;
}

const std::string SAMPLE = grid({"12569a", "3478bc", "9a5612", "bc7834"});

// The default size of 6 x 4 is sample's size in pixels.
std::string drawn(const Tilemap& map, int32_t width = 6, int32_t height = 4) {
    Bitmap b(width, height);
    map.render(b);
    return picture(b);
}

// The defaults that decide what a new map draws, with and without the
// optional arguments: the window is the grid's size in pixels unless given,
// both axes wrap, every cell is empty, the colour map is the caller's or one of
// its own, and the interrupt keeps every line.
TEST(Tilemap, ANewMapIsAnEmptyWrappedGridInAWindowOfItsSize) {
    auto colors = std::make_shared<IndexMap>();
    struct Case {
        const char* what;
        Tilemap map;
        int32_t width, height;
        const IndexMap* colorMap; // null: one of its own
    };
    const Case cases[] = {
        {"defaults", Tilemap(threeTiles(), 3, 2), 6, 4, nullptr},
        {"window and colour map given", Tilemap(threeTiles(), 3, 2, 10, 20, colors), 10, 20,
         colors.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.map.hTiles(), 3);
        EXPECT_EQ(c.map.vTiles(), 2);
        EXPECT_EQ(c.map.pixelWidth(), 6);
        EXPECT_EQ(c.map.pixelHeight(), 4);
        EXPECT_EQ(c.map.width, c.width);
        EXPECT_EQ(c.map.height, c.height);
        EXPECT_TRUE(c.map.wrapX && c.map.wrapY);
        // Both maps always exist, even when no colour map was passed.
        ASSERT_TRUE(c.map.colorMap && c.map.indexMap);
        if (c.colorMap != nullptr) {
            EXPECT_EQ(c.map.colorMap.get(), c.colorMap);
        } else {
            EXPECT_TRUE(c.map.colorMap->empty());
        }
        ASSERT_EQ(c.map.map().size(), 2u);
        for (int32_t line = 0; line < 2; ++line) {
            for (int32_t col = 0; col < 3; ++col) {
                EXPECT_EQ(c.map.get(col, line), nullptr);
            }
        }
        // The built-in interrupt answers NONE, so every line is kept.
        EXPECT_EQ(c.map.rasterInrpt(0, 0), InterruptResult::NONE);
        EXPECT_EQ(drawn(c.map), grid({"......", "......", "......", "......"}));
    }
    // noneInterruptFunc also answers NONE, yet keepsEveryLine tells it apart from the built-in
    // one.
    EXPECT_EQ(morv::noneInterruptFunc(7, 3), InterruptResult::NONE);
    // Placement and scroll start at the window's and the map's top-left.
    EXPECT_EQ(drawn(sample()), SAMPLE);
}

TEST(Tilemap, WithoutATileSetMeasuresNothingAndDrawsNothing) {
    // With no tile set, the window still defaults to 100 x 100 for the 10 x 10 grid, but the map's
    // size in pixels is 0.
    Tilemap map(nullptr, 10, 10);
    EXPECT_EQ(map.width, 100);
    EXPECT_EQ(map.height, 100);
    EXPECT_EQ(map.pixelWidth(), 0);
    EXPECT_EQ(map.pixelHeight(), 0);
    map.fill(0);
    int calls = 0;
    map.rasterInrpt = [&](int32_t, int32_t) {
        ++calls;
        return InterruptResult::NONE;
    };
    EXPECT_EQ(drawn(map), grid({"......", "......", "......", "......"}));
    // Nothing is drawn, so the interrupt is never asked about a line.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(map.readTilePixel(0, 0, 0, 0), 0);
}

TEST(Tilemap, PlaceAndSetOutsideRaiseTheBoundsError) {
    Tilemap map(threeTiles(), 10, 5);
    auto cell = std::make_shared<TileCell>();
    EXPECT_MORV_ERROR(map.place(10, 3, cell),
                      "Out of tile map bounds (col: 10, line: 3, size: 10 x 5)");
    EXPECT_MORV_ERROR(map.set(-1, 0, 1), "Out of tile map bounds (col: -1, line: 0, size: 10 x 5)");
    EXPECT_MORV_ERROR(map.place(0, 5, nullptr),
                      "Out of tile map bounds (col: 0, line: 5, size: 10 x 5)");
    // get outside the grid returns null instead of raising.
    EXPECT_EQ(map.get(10, 3), nullptr);
    EXPECT_EQ(map.get(-1, 0), nullptr);
    EXPECT_EQ(map.get(0, 5), nullptr);
}

TEST(Tilemap, CellsAreSharedByReference) {
    Tilemap map(threeTiles(), 3, 2);
    auto cell = std::make_shared<TileCell>(TileCell{.index = 1});
    map.place(2, 1, cell);
    EXPECT_EQ(map.get(2, 1), cell);
    // The map holds the same record that was placed, so changing it afterwards changes what the
    // map reads: tile 2 starts with 9.
    cell->index = 2;
    EXPECT_EQ(map.readTilePixel(2, 1, 0, 0), 9);
    // The arguments after the tile number are flipX, flipY and rot90cw, and set returns the record
    // it placed.
    const auto made = map.set(0, 0, 1, true, false, true);
    EXPECT_EQ(map.get(0, 0), made);
    EXPECT_TRUE(made->flipX);
    EXPECT_TRUE(made->rot90cw);
    map.place(2, 1, nullptr);
    EXPECT_EQ(map.get(2, 1), nullptr);
}

TEST(Tilemap, EmptyChecksNoBoundsButNeverWritesOutside) {
    Tilemap map = sample();
    map.empty(-1, 0);
    map.empty(3, 0);
    map.empty(1000, 1);
    map.empty(0, -1);
    map.empty(0, 2);
    // empty ignores coordinates outside the grid, even at the int32 extremes.
    map.empty(INT32_MIN, INT32_MAX);
    EXPECT_EQ(drawn(map), SAMPLE);
    map.empty(1, 0);
    EXPECT_EQ(map.get(1, 0), nullptr);
}

TEST(Tilemap, ResizeKeepsEveryLineAtLeastAsWideAsTheMap) {
    Tilemap map(threeTiles(), 2, 1);
    map.set(0, 0, 0);
    map.resize(4);
    EXPECT_EQ(map.get(3, 0), nullptr);
    map.set(3, 0, 1);
    EXPECT_EQ(map.map()[0].size(), 4u);
    map.width = 8;
    // Columns 1 and 2 were never set, so they draw as 0.
    EXPECT_EQ(drawn(map, 8, 2), grid({"12....56", "34....78"}));

    map.resize(4, 3);
    ASSERT_EQ(map.map().size(), 3u);
    EXPECT_EQ(map.map()[2].size(), 4u);
    map.set(3, 2, 2);
    map.resize(4, 1);
    map.resize(4, 3);
    // A cell that shrinking cuts off with its line is gone, unlike a cell cut off by narrowing.
    EXPECT_EQ(map.get(3, 2), nullptr) << "cut lines are discarded";
}

TEST(Tilemap, NarrowingHidesCellsThatWideningShowsAgain) {
    Tilemap map = sample();
    map.resize(2);
    // The cell past the new width is hidden from get and set but kept, and widening shows it
    // again.
    EXPECT_EQ(map.get(2, 0), nullptr);
    EXPECT_MORV_ERROR(map.set(2, 0, 0), "Out of tile map bounds (col: 2, line: 0, size: 2 x 2)");
    // The 6-pixel window now spans 4 pixels of map, so columns 0 and 1 repeat: "1256" then "12".
    EXPECT_EQ(drawn(map), grid({"125612", "347834", "9a569a", "bc78bc"}))
        << "the map wraps at its new width";
    map.resize(3);
    EXPECT_EQ(drawn(map), SAMPLE);
}

TEST(Tilemap, FillAndClearCoverTheGrid) {
    Tilemap map(threeTiles(), 3, 2);
    map.fill(1);
    EXPECT_EQ(drawn(map), grid({"565656", "787878", "565656", "787878"}));
    // fill places a separate record in every cell, so changing one cell leaves the others alone.
    EXPECT_NE(map.get(0, 0), map.get(1, 0)) << "one record per cell";
    map.clear();
    EXPECT_EQ(drawn(map), grid({"......", "......", "......", "......"}));
}

// The renderer skips lines that hold no cell; every way of writing a cell
// keeps it knowing which those are.
TEST(Tilemap, ALineEmptiedAndWrittenAgainIsDrawnAsItHolds) {
    Tilemap map = sample();
    map.empty(0, 0);
    map.place(1, 0, nullptr);
    map.empty(2, 0);
    EXPECT_EQ(drawn(map), grid({"......", "......", "9a5612", "bc7834"}));
    // TileCell{2} sets the index to 2.
    map.place(1, 0, std::make_shared<TileCell>(TileCell{2}));
    EXPECT_EQ(drawn(map), grid({"..9a..", "..bc..", "9a5612", "bc7834"}));
    map.set(1, 0, 0);
    // Placing the same record back must still leave the line marked as holding a cell.
    map.place(1, 0, map.get(1, 0));
    EXPECT_EQ(drawn(map), grid({"..12..", "..34..", "9a5612", "bc7834"}));
    Tilemap other(threeTiles(), 3, 2);
    // Move assignment carries the record of which lines hold cells.
    other = std::move(map);
    EXPECT_EQ(drawn(other), grid({"..12..", "..34..", "9a5612", "bc7834"}));
    EXPECT_EQ(drawn(other.clone()), drawn(other));
}

TEST(Tilemap, FullscreenTakesTheBitmapsSize) {
    Tilemap map = sample();
    map.x = 3;
    map.y = 4;
    // fullscreen moves the window to 0, 0 and sizes it to the bitmap.
    map.fullscreen(Bitmap(7, 5));
    EXPECT_EQ(map.x, 0);
    EXPECT_EQ(map.y, 0);
    EXPECT_EQ(map.width, 7);
    EXPECT_EQ(map.height, 5);
}

TEST(Tilemap, CloneSharesTheColourMapAndDataButNotTheCells) {
    Tilemap map = sample();
    map.width = 99;
    map.scrollX = 3;
    map.name = "units";
    map.indexMap->set(0, 1);
    auto own = std::make_shared<IndexMap>();
    auto data = std::make_shared<int>(7);
    map.set(1, 1, 2, true, true, false, own, data);

    // A clone keeps the tile set and colour map, starts with a new empty index map, a width
    // computed from the grid, no scroll and no name, and gets new cell records that keep index,
    // flips and data but drop their colour map.
    const Tilemap copy = map.clone();
    EXPECT_EQ(copy.tileset, map.tileset);
    EXPECT_EQ(copy.colorMap, map.colorMap);
    EXPECT_NE(copy.indexMap, map.indexMap);
    EXPECT_TRUE(copy.indexMap->empty());
    EXPECT_EQ(copy.width, 6) << "computed afresh";
    EXPECT_EQ(copy.scrollX, 0.0);
    EXPECT_FALSE(copy.name);
    const auto cell = copy.get(1, 1);
    ASSERT_TRUE(cell);
    EXPECT_NE(cell, map.get(1, 1));
    EXPECT_EQ(cell->index, 2);
    EXPECT_TRUE(cell->flipX);
    EXPECT_TRUE(cell->flipY);
    EXPECT_EQ(cell->colorMap, nullptr);
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(cell->data), data);
    // Emptying the source leaves the clone's cell in place.
    map.empty(0, 0);
    EXPECT_NE(copy.get(0, 0), nullptr);

    auto bigger = tiles(4, 4, {"1111", "1111", "1111", "1111"});
    const Tilemap moved = Tilemap::create(map, bigger);
    EXPECT_EQ(moved.tileset, bigger);
    // A 4 x 4 tile set would give 12, but the width is taken from the source's 2 x 2 tiles.
    EXPECT_EQ(moved.width, 6) << "sized from the source's tile set";
    // With a null tile set, create keeps the source's.
    EXPECT_EQ(Tilemap::create(map, nullptr).tileset, map.tileset);
}

// A 3 x 3 tile "123/456/789" through every combination of quarter turn and flips.
TEST(Tilemap, QuarterTurnThenFlips) {
    struct Case {
        bool rot90cw, flipX, flipY;
        std::string expected;
    } cases[] = {
        {false, false, false, grid({"123", "456", "789"})},
        {true, false, false, grid({"741", "852", "963"})},
        {false, true, false, grid({"321", "654", "987"})},
        {false, false, true, grid({"789", "456", "123"})},
        {true, true, false, grid({"963", "852", "741"})},
        {true, false, true, grid({"147", "258", "369"})},
        {false, true, true, grid({"987", "654", "321"})},
        {true, true, true, grid({"369", "258", "147"})},
    };
    for (const Case& c : cases) {
        Tilemap map(tiles(3, 3, {"123", "456", "789"}), 1, 1);
        map.set(0, 0, 0, c.flipX, c.flipY, c.rot90cw);
        EXPECT_EQ(drawn(map, 3, 3), c.expected) << c.rot90cw << c.flipX << c.flipY;
    }
}

TEST(Tilemap, ReadTilePixelOnAnEightByEightTile) {
    std::vector<uint8_t> bytes(64, 1);
    bytes[0] = 2; // (0, 0)
    bytes[7] = 3; // (7, 0)
    auto set = std::make_shared<Tileset>(8, 8, std::make_shared<Tileset::Bytes>(bytes));
    Tilemap map(set, 2, 1);
    map.set(0, 0, 0, false, false, true);
    map.set(1, 0, 0, true, false, true);
    // Coordinates are those of the drawn cell: after a clockwise turn, drawn pixel (7, 0) shows
    // tile pixel (0, 0), which holds 2, and drawn (7, 7) shows (7, 0), which holds 3.
    EXPECT_EQ(map.readTilePixel(0, 0, 7, 0), 2);
    EXPECT_EQ(map.readTilePixel(0, 0, 7, 7), 3);
    // Adding flipX to the turn brings tile pixel (0, 0) to drawn (7, 7).
    EXPECT_EQ(map.readTilePixel(1, 0, 7, 7), 2);
    EXPECT_EQ(map.readTilePixel(5, 0, 0, 0), 0) << "outside the grid";
    // Pixel coordinates outside the tile read 0 as well.
    EXPECT_EQ(map.readTilePixel(1, 0, INT32_MIN, INT32_MAX), 0);
    map.empty(0, 0);
    EXPECT_EQ(map.readTilePixel(0, 0, 7, 0), 0) << "empty cell";
}

TEST(Tilemap, AMovedFromMapIsEmpty) {
    Tilemap map = sample();
    const Tilemap moved = std::move(map);
    EXPECT_EQ(drawn(moved), SAMPLE);
    // After a move the source is 0 x 0, and the calls that follow on it do not fail and leave it
    // with no cells.
    EXPECT_EQ(map.hTiles(), 0);
    EXPECT_EQ(map.vTiles(), 0);
    EXPECT_EQ(map.get(0, 0), nullptr);
    map.fill(1);
    map.resize(1, 1);
    EXPECT_EQ(map.get(0, 0), nullptr);
}

// A map knows its interrupt for the one it was built with, also after a copy
// of it is assigned back, and any other for its own.
TEST(Tilemap, KnowsWhetherItsInterruptIsTheBuiltInOne) {
    Tilemap map = sample();
    // Only the interrupt the map was built with, or a copy of it, counts; noneInterruptFunc and
    // other lambdas do not, even though they also answer NONE.
    EXPECT_TRUE(map.keepsEveryLine());
    EXPECT_TRUE(map.clone().keepsEveryLine());
    const morv::RasterInterrupt builtIn = map.rasterInrpt;
    map.rasterInrpt = morv::noneInterruptFunc;
    EXPECT_FALSE(map.keepsEveryLine());
    map.rasterInrpt = [](int32_t, int32_t) { return morv::InterruptResult::NONE; };
    EXPECT_FALSE(map.keepsEveryLine());
    map.rasterInrpt = builtIn;
    EXPECT_TRUE(map.keepsEveryLine());
    const Tilemap moved = std::move(map);
    EXPECT_TRUE(moved.keepsEveryLine());
}

TEST(Tilemap, TileNumbersAreBoundedBeforeTheIndexMap) {
    Tilemap map(threeTiles(), 3, 1);
    map.set(0, 0, 3);  // numTiles: nothing
    map.set(1, 0, 2);  // the last tile
    map.set(2, 0, -1); // reads 0 everywhere
    // Tile 3 equals numTiles and draws nothing; tile -1 draws pixels of 0, which show as '.'.
    EXPECT_EQ(drawn(map, 6, 2), grid({"..9a..", "..bc.."}));

    IndexMap zeroToSeven;
    zeroToSeven.set(0, 7);
    Bitmap b(6, 2);
    Tilemap::tilemap(b, map, {}, {}, {}, {}, &zeroToSeven);
    // The call's colour map turns the 0s of tile -1 into 7, but the cell numbered 3 stays undrawn.
    EXPECT_EQ(picture(b), grid({"..9a77", "..bc77"}));

    map.indexMap->set(2, 0);
    map.indexMap->set(-1, 1);
    map.indexMap->set(1, 5); // beyond the set: reads 0
    map.set(0, 0, 1);
    // The index map now sends 1 to 5, past the set, so that cell reads 0, while 2 goes to 0 ("12")
    // and -1 goes to 1 ("56").
    EXPECT_EQ(drawn(map, 6, 2), grid({"..1256", "..3478"}));
}

TEST(Tilemap, ACellsColourMapReplacesTheCallsColourMap) {
    Tilemap map(tiles(2, 1, {"35", ".5"}), 2, 1);
    auto onlyThree = std::make_shared<IndexMap>();
    onlyThree->set(3, 4);
    map.set(0, 0, 0, false, false, false, onlyThree);
    map.set(1, 0, 1);
    IndexMap call;
    call.set(5, 6);
    call.set(0, 7);
    Bitmap b(4, 1);
    Tilemap::tilemap(b, map, {}, {}, 4, 1, &call);
    // Cell 0 uses only its own map, so 3 becomes 4 but 5 stays 5; cell 1 uses the call's map, so 0
    // becomes 7 and 5 becomes 6, giving "76".
    EXPECT_EQ(picture(b), grid({"4576"}));
}

TEST(Tilemap, RenderUsesTheMapsColourMapButTheRendererAloneDoesNot) {
    Tilemap map = sample();
    map.colorMap->set(1, 15);
    EXPECT_EQ(drawn(map), grid({"f2569a", "3478bc", "9a56f2", "bc7834"}));
    Bitmap b(6, 4);
    // Without a colour map argument, the static renderer draws the raw tile values.
    Tilemap::tilemap(b, map);
    EXPECT_EQ(picture(b), SAMPLE);
}

TEST(TilemapRenderer, WindowPlacementDoesNotEnterMapCoordinates) {
    Tilemap map = sample();
    map.x = 2;
    map.y = 1;
    map.width = 3;
    map.height = 2;
    // The window moves where the map lands, but the map's top-left still sits at the window's
    // top-left.
    EXPECT_EQ(drawn(map), grid({"......", "..125.", "..347.", "......"}));
    Bitmap b(6, 4);
    Tilemap::tilemap(b, map, -1, 2, 6, 6);
    EXPECT_EQ(picture(b), grid({"......", "......", "2569a.", "478bc."}));
}

TEST(TilemapRenderer, InterruptResultsKeepDropOrHalt) {
    struct Case {
        const char* what;
        InterruptResult (*interrupt)(int32_t row, int32_t line);
        std::string expected;
    } cases[] = {
        {"NONE", [](int32_t, int32_t) { return InterruptResult::NONE; }, SAMPLE},
        {"DROP odd lines",
         [](int32_t, int32_t line) {
             // A dropped line is left as the bitmap had it, here 15.
             return line % 2 ? InterruptResult::DROP : InterruptResult::NONE;
         },
         grid({"12569a", "ffffff", "9a5612", "ffffff"})},
        {"HALT first", [](int32_t, int32_t) { return InterruptResult::HALT; },
         grid({"ffffff", "ffffff", "ffffff", "ffffff"})},
        {"HALT at line 2",
         [](int32_t, int32_t line) {
             // HALT also stops the line that returned it, so rows 2 and 3 keep their 15.
             return line == 2 ? InterruptResult::HALT : InterruptResult::NONE;
         },
         grid({"12569a", "3478bc", "ffffff", "ffffff"})},
    };
    for (const Case& c : cases) {
        Tilemap map = sample();
        map.rasterInrpt = c.interrupt;
        Bitmap b(6, 4);
        b.fill(15);
        map.render(b);
        EXPECT_EQ(picture(b), c.expected) << c.what;
    }
}

TEST(TilemapRenderer, InterruptSeesOnlyRowsInsideTheBitmap) {
    Tilemap map = sample();
    std::vector<std::pair<int32_t, int32_t>> calls;
    map.rasterInrpt = [&](int32_t row, int32_t line) {
        calls.emplace_back(row, line);
        return InterruptResult::NONE;
    };
    Bitmap b(6, 4);
    Tilemap::tilemap(b, map, 0, -4, 6, 100);
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    calls.clear();
    Tilemap::tilemap(b, map, 0, 3, 6, 100);
    // Only row 3 of a window starting at y 3 lies inside the 4-row bitmap.
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}}));
}

TEST(TilemapRenderer, ScrollAndWrapAreReadAgainAfterEachInterrupt) {
    Tilemap map = sample();
    map.rasterInrpt = [&map](int32_t, int32_t line) {
        map.scrollX = line;
        map.wrapX = line != 3;
        return InterruptResult::NONE;
    };
    EXPECT_EQ(drawn(map), grid({"12569a", "478bc3", "56129a", "834..."}));

    Bitmap b(6, 4);
    morv::TilemapOptions options;
    options.scrollX = 0;
    options.wrapX = true;
    Tilemap::tilemap(b, map, {}, {}, {}, {}, nullptr, options);
    // The options fix the scroll at 0 and wrap on, so the changes the interrupt makes to the map
    // do not reach this drawing.
    EXPECT_EQ(picture(b), SAMPLE) << "the call's options win over the map's fields";
}

TEST(TilemapRenderer, OptionsInterruptReplacesTheMaps) {
    Tilemap map = sample();
    map.rasterInrpt = nullptr;
    Bitmap b(6, 4);
    // With the map's interrupt null, render raises.
    EXPECT_MORV_ERROR(map.render(b), "Null Function Pointer");
    morv::TilemapOptions options;
    options.rasterInterrupt = [](int32_t, int32_t line) {
        return line == 0 ? InterruptResult::NONE : InterruptResult::DROP;
    };
    Tilemap::tilemap(b, map, {}, {}, {}, {}, nullptr, options);
    // Lines dropped by the options' interrupt keep the bitmap's 0s.
    EXPECT_EQ(picture(b), grid({"12569a", "......", "......", "......"}));
}

// Fractional scrolls round down (-0.5 acts as -1, and 2.9 as 2), and wrapped scrolls reduce modulo
// the map's size: -601 on 6 pixels acts as -1, and 4e9+2 on 4 lines acts as 2.
TEST(TilemapRenderer, ScrollWrapsOrLeavesTheWindowUndrawn) {
    struct Case {
        const char* what;
        double scrollX, scrollY;
        bool wrapX, wrapY;
        std::string expected;
    } cases[] = {
        {"scrollY -0.5 wrapped", 0, -0.5, true, true,
         grid({"bc7834", "12569a", "3478bc", "9a5612"})},
        {"scrollY -1 unwrapped", 0, -1, true, false,
         grid({"......", "12569a", "3478bc", "9a5612"})},
        {"scrollX -1 wrapped", -1, 0, true, true, grid({"a12569", "c3478b", "29a561", "4bc783"})},
        {"scrollX -2 unwrapped", -2, 0, false, true,
         grid({"..1256", "..3478", "..9a56", "..bc78"})},
        {"scrollX 2.9 unwrapped", 2.9, 0, false, true,
         grid({"569a..", "78bc..", "5612..", "7834.."})},
        {"scroll far negative", -601, -402, true, true,
         grid({"29a561", "4bc783", "a12569", "c3478b"})},
        {"scroll far positive", 6e9 + 1, 4e9 + 2, true, true,
         grid({"a56129", "c7834b", "2569a1", "478bc3"})},
    };
    for (const Case& c : cases) {
        Tilemap map = sample();
        map.scrollX = c.scrollX;
        map.scrollY = c.scrollY;
        map.wrapX = c.wrapX;
        map.wrapY = c.wrapY;
        EXPECT_EQ(drawn(map), c.expected) << c.what;
    }
}

TEST(TilemapRenderer, ScrollEightUpWithoutWrapLeavesEightLinesUndrawn) {
    Tilemap map = sample();
    map.height = 10;
    map.scrollY = -8;
    map.wrapY = false;
    EXPECT_EQ(drawn(map, 6, 10), grid({"......", "......", "......", "......", "......", "......",
                                       "......", "......", "12569a", "3478bc"}));
}

TEST(TilemapRenderer, NonFiniteScrollDrawsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double scroll : {nan, inf, -inf}) {
        for (bool wrap : {true, false}) {
            Tilemap across = sample();
            across.scrollX = scroll;
            across.wrapX = wrap;
            EXPECT_EQ(drawn(across), grid({"......", "......", "......", "......"})) << scroll;
            Tilemap down = sample();
            down.scrollY = scroll;
            down.wrapY = wrap;
            EXPECT_EQ(drawn(down), grid({"......", "......", "......", "......"})) << scroll;
        }
    }
    Tilemap huge = sample();
    huge.scrollX = 1e300;
    huge.wrapX = false;
    // Without wrap, a finite scroll this large also leaves the window undrawn.
    EXPECT_EQ(drawn(huge), grid({"......", "......", "......", "......"}));
}

TEST(TilemapRenderer, InterruptMayChangeTheMapUnderTheRenderer) {
    Tilemap shrinking = sample();
    shrinking.rasterInrpt = [&shrinking](int32_t, int32_t line) {
        if (line == 1) {
            shrinking.resize(1);
        }
        return InterruptResult::NONE;
    };
    EXPECT_EQ(drawn(shrinking), grid({"12569a", "34....", "9a....", "bc...."}))
        << "narrowed from line 1 on: the columns beyond the new width stay undrawn";

    Tilemap unset = sample();
    unset.rasterInrpt = [&unset](int32_t, int32_t line) {
        if (line == 1) {
            unset.tileset = nullptr;
            unset.rasterInrpt = morv::noneInterruptFunc;
        }
        return InterruptResult::NONE;
    };
    EXPECT_EQ(drawn(unset), grid({"12569a", "......", "......", "......"}));
}

TEST(TilemapRenderer, DrawsThroughTheFrameBuffersSeti) {
    Tilemap map = sample();
    morv::FrameBuffer fb(6, 4);
    fb.scrollX = 1;
    fb.wrapX = true;
    map.render(fb);
    // The frame buffer's own scroll of 1 with wrap moves the output like a map scroll of -1.
    EXPECT_EQ(picture(fb), grid({"a12569", "c3478b", "29a561", "4bc783"}));
}

} // namespace
