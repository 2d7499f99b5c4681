/*
 * Tests turning a Tiled map and its tile set into a picture: tiles are drawn over opaque black,
 * collision cells are tinted on request, and the level's objects are outlined in their type's
 * colour. The errors are checked to name the map file, and oversized pictures are checked to be
 * refused, using a heap meter to show nothing was allocated first. The Picture tests cover alpha
 * blending, clipped outlines, pixel-repeating scaling and a PNG that reads back.
 */
#include "tools/maprender/MapRender.h"

#include "morv/tools/Base64.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ExpectError.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"
#include "tests/support/TiledMapFixture.h"
#include "tests/support/TraceCapture.h"
#include "tools/pack/PngImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using maprender::MapRender;
using maprender::Picture;
using maprender::RenderOptions;
using maprender::TiledMap;
using maprender::TileSheet;
using Rgba = Picture::Rgba;

// Directory holding the cartridge's tiles.tsj: the fixture reads it, and the first test resolves a
// map's tile-set source against it.
const std::filesystem::path CARTRIDGE = SKARNEL_CARTRIDGE_DIR;

// All four channels must match, so a difference in alpha alone fails a check.
bool same(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Builds a JSON string value for a tile layer's "data": each gid becomes four bytes, low byte
// first, then Base64 in quotes, so it can be spliced straight into the map text.
std::string cells(std::initializer_list<uint32_t> gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t g : gids) {
        // Shifts of 0, 8, 16 and 24 give little-endian order; 0x80000002 yields 02 00 00 80,
        // keeping its top (flip) bit in the last byte.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(g >> shift));
        }
    }
    std::string quoted = "\"";
    quoted += morv::tools::Base64::encode(bytes);
    quoted += '"';
    return quoted;
}

// Two cells side by side: grass (gid 2) and nothing on "ground", the
// collision marker (gid 20) over the grass, and an archer object on the empty cell.
TiledMap twoCells(const std::string& groundCells) {
    // The name given to parse is the prefix of every error the renderer raises for this map, as
    // the gid tests below expect.
    return TiledMap::parse(R"({"width": 2, "height": 1, "tilewidth": 8, "tileheight": 8,
        "tilesets": [{"firstgid": 1, "source": "tiles.tsj"}], "layers": [
          {"type": "tilelayer", "name": "ground", "width": 2, "height": 1,
           "encoding": "base64", "data": )" +
                               groundCells + R"(},
          {"type": "tilelayer", "name": "collision", "width": 2, "height": 1,
           "encoding": "base64", "data": )" +
                               cells({20, 0}) + R"(},
          {"type": "objectgroup", "name": "objects", "objects": [
            {"type": "Archer", "x": 8, "y": 0, "width": 8, "height": 8}]}]})",
                           "two.tmj");
}

class MapRenderTest : public ::testing::Test {
protected:
    // Each test reads the cartridge sheet afresh; gid g of these maps is tile g - 1 of it, since
    // the maps' tile set begins at gid 1.
    TileSheet sheet = TileSheet::read(CARTRIDGE / "tiles.tsj");
};

TEST_F(MapRenderTest, FindsTheCartridgeTileSetThroughTheMapsSource) {
    // The map names "tiles.tsj", resolved beside the map's path, so the found sheet is the
    // cartridge's own, with its 29 tiles of 8 x 8.
    const TileSheet found = MapRender::tileSheetOf(twoCells(cells({2, 0})), CARTRIDGE / "two.tmj");
    EXPECT_EQ(found.tileCount(), 29);
    EXPECT_EQ(found.tileWidth(), 8);
    EXPECT_EQ(found.tileHeight(), 8);
}

TEST_F(MapRenderTest, DrawsTilesOverBlackAndLeavesCollisionOutUnlessAsked) {
    RenderOptions plain;
    plain.objects = false;
    // Two cells of 8 pixels give 16 x 8; gid 2 draws sheet tile 1 in the left cell, and gid 0
    // leaves the right one black.
    const Picture picture = MapRender::render(twoCells(cells({2, 0})), sheet, plain);
    ASSERT_EQ(picture.width(), 16);
    ASSERT_EQ(picture.height(), 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_TRUE(same(picture.at(x, y), sheet.pixel(1, x, y))) << x << ", " << y;
            EXPECT_TRUE(same(picture.at(8 + x, y), {0, 0, 0, 255})) << x << ", " << y;
        }
    }
    // Copied from plain so objects stay off and only the collision option differs.
    RenderOptions withCollision = plain;
    withCollision.collision = true;
    const Picture tinted = MapRender::render(twoCells(cells({2, 0})), sheet, withCollision);
    const Rgba grass = sheet.pixel(1, 3, 3);
    const Rgba over = tinted.at(3, 3);
    // The collision gid 20 over cell 0 pushes red up and green down; cell 1 has collision gid 0
    // and stays black.
    EXPECT_GT(over.r, grass.r);
    EXPECT_LT(over.g, grass.g);
    EXPECT_TRUE(same(tinted.at(11, 3), {0, 0, 0, 255}));
}

TEST_F(MapRenderTest, OutlinesObjectsInTheColourOfTheirType) {
    // Default options draw objects; the archer's 8 x 8 box at x 8 has its corners (8, 0) and (15,
    // 7) in its colour, while its inside (11, 3) stays black.
    const Picture picture = MapRender::render(twoCells(cells({2, 0})), sheet, RenderOptions{});
    const Rgba archer{255, 40, 40, 255};
    EXPECT_TRUE(same(picture.at(8, 0), archer));
    EXPECT_TRUE(same(picture.at(15, 7), archer));
    EXPECT_TRUE(same(picture.at(11, 3), {0, 0, 0, 255}));
}

TEST_F(MapRenderTest, AMapTheLevelCannotUseIsTheLevelReadersError) {
    // Gid 30 is one past the sheet's 29 tiles; 0x80000002 has the flip bit set, so it reads as
    // 2147483650 and is refused rather than drawn as tile 2.
    EXPECT_MORV_ERROR(MapRender::render(twoCells(cells({2, 30})), sheet, RenderOptions{}),
                      "two.tmj: layer \"ground\": cell (1, 0) holds gid 30, beyond the 29 tiles "
                      "of \"tiles\"");
    EXPECT_MORV_ERROR(MapRender::render(twoCells(cells({0x80000002u, 0})), sheet, RenderOptions{}),
                      "two.tmj: layer \"ground\": cell (0, 0) holds gid 2147483650, flipped: the "
                      "level draws no flipped tiles");
}

TEST_F(MapRenderTest, OutlinesOnlyTheObjectsTheLevelKnows) {
    // No map width is given, so the picture's 32 pixels come from the collision layer's 4 cells of
    // 8.
    const TiledMap map = TiledMap::parse(R"({"layers": [
          {"type": "tilelayer", "name": "collision", "width": 4, "height": 1,
           "data": )" + cells({0, 0, 0, 0}) + R"(},
          {"type": "objectgroup", "name": "objects", "objects": [
            {"type": "Spawn", "x": 1, "y": 0, "width": 0, "height": 0},
            {"type": "Tree", "x": 24, "y": 0, "width": 8, "height": 8}]}]})",
                                         "objects.tmj");
    // Collects the trace lines written while rendering, so the warning for the unknown type can be
    // checked.
    const test::TraceCapture traces;
    const Picture picture = MapRender::render(map, sheet, RenderOptions{});
    EXPECT_EQ(traces.lines(), (std::vector<std::string>{"src/GameMain:129: Unknown object: Tree"}));
    ASSERT_EQ(picture.width(), 32);
    // A zero-sized spawn at (1, 0) is drawn as a cross, and (1, 2) lies on it.
    EXPECT_TRUE(same(picture.at(1, 2), {255, 255, 255, 255})) << "a point spawn as a cross";
    EXPECT_TRUE(same(picture.at(24, 0), {0, 0, 0, 255})) << "the unknown type is not drawn";
}

TEST_F(MapRenderTest, ObjectsFarOutsideThePictureAreClippedBeforeTheirPixelsAreCounted) {
    using test::tiled::object;
    // Coordinates near the limits of double and int must be clipped to the picture before pixels
    // are counted, or the spans overflow or take forever. Only the last End lands on the picture,
    // spanning its full width over rows 2 to 4.
    const TiledMap map =
        TiledMap::parse(test::tiled::map({test::tiled::tileLayer("ground", 2, 1, {0, 0}),
                                          test::tiled::objectGroup({
                                              object("Archer", 1e300, 0, 8, 8),
                                              object("Archer", -1e300, 0, 8, 8),
                                              object("Spawn", 1e300, 1e300),
                                              object("Spawn", -1e300, -1e300),
                                              object("KnightSpawn", 2147483647, 2147483647),
                                              object("End", 1e308, 0, 1e308, 1e308),
                                              object("End", 0, 1e308, 16, 1e308),
                                              object("End", -1e308, -1e308, 1e308, 1e308),
                                              // Across the whole picture, three rows high.
                                              object("End", -1e300, 2, 2e300, 3),
                                          })}),
                        "far.tmj");
    const Picture picture = MapRender::render(map, sheet, RenderOptions{});
    const Rgba end{248, 228, 72, 255};
    const Rgba black{0, 0, 0, 255};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (y == 2 || y == 4) {
                EXPECT_TRUE(same(picture.at(x, y), end)) << x << ", " << y << ": its edges";
            } else if (y == 3) {
                // Its left and right edges lie far off the picture, so row 3 shows only its
                // inside, which is not black.
                EXPECT_FALSE(same(picture.at(x, y), black)) << x << ", " << y << ": its inside";
            } else {
                EXPECT_TRUE(same(picture.at(x, y), black)) << x << ", " << y;
            }
        }
    }
}

TEST_F(MapRenderTest, AMapWithoutCollisionIsDrawnWithoutTint) {
    RenderOptions options;
    options.collision = true;
    // No collision layer exists, so asking for collision tints nothing and the tile's pixels come
    // through unchanged.
    const Picture picture = MapRender::render(
        TiledMap::parse(test::tiled::map({test::tiled::tileLayer("ground", 2, 1, {2, 0})}),
                        "open.tmj"),
        sheet, options);
    ASSERT_EQ(picture.width(), 16);
    EXPECT_TRUE(same(picture.at(3, 3), sheet.pixel(1, 3, 3)));
    EXPECT_TRUE(same(picture.at(11, 3), {0, 0, 0, 255}));
}

TEST_F(MapRenderTest, EveryErrorNamesTheMapFile) {
    // Wraps one cell's data in a 1 x 1 ground layer, so each case varies only the data.
    const auto ground = [](const std::string& data) {
        return test::tiled::map(
            {R"({"type": "tilelayer", "name": "ground", "width": 1, "height": 1, "data": )" + data +
             "}"});
    };
    const struct {
        std::string map;
        std::string error;
    } cases[] = {
        {ground(R"("AA*A")"),
         "maps/m.tmj: layer \"ground\": Invalid base64 character at position 2"},
        {ground(R"("AAA")"),
         "maps/m.tmj: layer \"ground\": Invalid base64 length 3: not a multiple of 4"},
        {test::tiled::map({}), "maps/m.tmj: no tile layer to draw"},
        {test::tiled::map(
             {test::tiled::tileLayer("wide", 2049, 1, std::vector<uint32_t>(2049, 0))}),
         "maps/m.tmj: a picture of 16392 x 8 pixels is too large"},
    };
    for (const auto& c : cases) {
        // The sheet and the default options are the same for each case, so the map text alone
        // decides the error.
        EXPECT_EQ(test::errorOf(
                      [&] { MapRender::render(TiledMap::parse(c.map, "maps/m.tmj"), sheet, {}); }),
                  c.error);
    }
}

// The layers' sizes tell the picture's before the level's reader builds a
// cell: a layer 65536 cells wide is refused for the price of its size, whether
// its data holds the cells or not.
TEST_F(MapRenderTest, APictureTooLargeIsRefusedBeforeTheCellsAreBuilt) {
    const struct {
        const char* what;
        std::string layer;
        std::string error;
    } cases[] = {
        {"a layer that holds its cells",
         test::tiled::tileLayer("ground", 65536, 4, std::vector<uint32_t>(65536 * 4, 2)),
         "wide.tmj: a picture of 524288 x 32 pixels is too large"},
        {"a layer that claims more cells than it holds",
         test::tiled::tileLayer("ground", 65536, 65536, {2}),
         "wide.tmj: a picture of 524288 x 524288 pixels is too large"},
        {"a collision layer, replaced by a later one",
         test::tiled::tileLayer("collision", 4, 65536, std::vector<uint32_t>(4 * 65536, 2)) + ", " +
             test::tiled::tileLayer("collision", 1, 1, {0}),
         "wide.tmj: a picture of 32 x 524288 pixels is too large"},
    };
    for (const auto& c : cases) {
        // Parsed before the meter starts, so only render's allocations are measured; a peak under
        // 64 KiB shows no layer's cells were built.
        const TiledMap map = TiledMap::parse(test::tiled::map({c.layer}), "wide.tmj");
        test::HeapMeter meter;
        EXPECT_EQ(test::errorOf([&] { MapRender::render(map, sheet, {}); }), c.error) << c.what;
        EXPECT_LT(meter.peak(), 1 << 16) << c.what << ": the cells were built";
    }
}

// The picture's size at the scale asked for is known from the layers before
// a cell is built or a pixel drawn: one of 64 x 64 cells of a 255 x 255 tile
// is a picture of 16320 x 16320 pixels (a gigabyte), past the bound on its
// pixels, and at scale 2 past the bound on its sides too.
TEST(MapRenderScale, APictureTooLargeAtItsScaleIsRefusedBeforeItIsDrawn) {
    // The fixture writes a 255 x 255 black PNG and a one-tile set over it, so 64 cells make 64 ×
    // 255 = 16320 pixels a side.
    test::pack::PackFixture fixture;
    fixture.writeBlackPng("big.png", 255, 255);
    fixture.writeText("big.tsj", R"({"image": "big.png", "tilewidth": 255, "tileheight": 255,
                                     "columns": 1, "tilecount": 1})");
    const TileSheet big = TileSheet::read(fixture.path("big.tsj"));
    const TileSheet small = TileSheet::read(CARTRIDGE / "tiles.tsj");
    const TiledMap square = TiledMap::parse(test::tiled::map({test::tiled::tileLayer(
                                                "ground", 64, 64, std::vector<uint32_t>(4096, 1))}),
                                            "big.tmj");
    const TiledMap wide = TiledMap::parse(test::tiled::map({test::tiled::tileLayer(
                                              "ground", 1024, 1, std::vector<uint32_t>(1024, 1))}),
                                          "wide.tmj");
    // Cases hold references to maps and sheets that outlive the loop.
    const struct {
        const TiledMap& map;
        const TileSheet& sheet;
        int scale;
        std::string error;
    } cases[] = {
        {square, big, 1, "big.tmj: a picture of 16320 x 16320 pixels is too large"},
        {square, big, 2, "big.tmj: a picture of 32640 x 32640 pixels is too large"},
        {wide, small, 2, "no error"},
        {wide, small, 3, "wide.tmj: a picture of 24576 x 24 pixels is too large"},
    };
    for (const auto& c : cases) {
        RenderOptions options;
        options.scale = c.scale;
        test::HeapMeter meter;
        // The width is checked only when render returns, and errorOf gives "no error" then.
        EXPECT_EQ(test::errorOf([&] {
                      const Picture picture = MapRender::render(c.map, c.sheet, options);
                      EXPECT_EQ(picture.width(), 8192 * c.scale);
                  }),
                  c.error)
            << "scale " << c.scale;
        // The accepted case really draws its pixels, so only refusals must stay under the heap
        // bound.
        if (c.error != "no error") {
            EXPECT_LT(meter.peak(), 1 << 16) << c.error << ": it was drawn";
        }
    }
}

TEST(PictureTest, ScalesByRepeatingPixelsAndWritesAPngThatReadsBack) {
    Picture picture(2, 1, {0, 0, 0, 255});
    picture.blend(1, 0, {255, 0, 0, 255});
    // Each pixel becomes a 3 x 3 block: 2 x 1 becomes 6 x 3, with columns 0 to 2 black and 3 to 5
    // red.
    const Picture big = picture.scaled(3);
    ASSERT_EQ(big.width(), 6);
    ASSERT_EQ(big.height(), 3);
    // The process id keeps concurrent runs from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("maprender_test_" + std::to_string(getpid()) + ".png");
    big.write(file);
    const romtool::PngImage back = romtool::PngImage::read(file);
    // Removed before the assertions, since a failing ASSERT returns early and would leave the file
    // behind.
    std::filesystem::remove(file);
    ASSERT_EQ(back.width(), 6);
    ASSERT_EQ(back.height(), 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const auto p = back.pixel(x, y);
            EXPECT_EQ(p.r, x < 3 ? 0 : 255) << x << ", " << y;
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.a, 255);
        }
    }
}

TEST(PictureTest, BlendsByAlphaAndIgnoresPointsOutside) {
    Picture picture(1, 1, {0, 0, 200, 255});
    // Alpha 51 of 255 is 20 percent: red becomes 255 × 51 / 255 = 51 and blue 200 × 204 / 255 =
    // 160, while alpha stays 255.
    picture.blend(0, 0, {255, 0, 0, 51});
    // Points left of and below the 1 x 1 picture are ignored.
    picture.blend(-1, 0, {255, 255, 255, 255});
    picture.blend(0, 1, {255, 255, 255, 255});
    const Rgba p = picture.at(0, 0);
    EXPECT_EQ(p.r, 51);
    EXPECT_EQ(p.b, 160);
    EXPECT_EQ(p.a, 255);
}

TEST(PictureTest, FramesOnlyTheOutlineAndClipsHugeRectanglesCheaply) {
    Picture picture(4, 4, {0, 0, 0, 255});
    // Only the square's border from (1, 1) to (3, 3) is set; its centre (2, 2) and row and column
    // 0 stay black.
    picture.frame(1, 1, 3, 3, {255, 255, 255, 255});
    const char* expected[] = {"....", ".###", ".#.#", ".###"};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(picture.at(x, y).r == 255, expected[y][x] == '#') << x << ", " << y;
        }
    }
    Picture big(2, 2, {0, 0, 0, 255});
    // The frame spans billions of pixels, but clipping to 2 x 2 keeps the work small: its top edge
    // covers (0, 0), its left edge lies off-picture, and (1, 1) is inside it.
    big.frame(-2000000000, 0, 2147483647, 2147483647, {255, 0, 0, 255});
    EXPECT_EQ(big.at(0, 0).r, 255);
    EXPECT_EQ(big.at(1, 1).r, 0);
}

TEST(PictureTest, RefusesScalesBeyondItsSizeCap) {
    const Picture picture(4096, 1, {0, 0, 0, 255});
    // 4096 × 5 gives a side of 20480 pixels, and a scale of 0 is refused too.
    EXPECT_MORV_ERROR(picture.scaled(5), "cannot scale a picture of 4096 x 1 pixels by 5");
    EXPECT_MORV_ERROR(picture.scaled(0), "cannot scale a picture of 4096 x 1 pixels by 0");
    // 8192 x 8192 pixels is the most in all, short of the most a side.
    const Picture square(2731, 2731, {0, 0, 0, 255});
    // 2731 × 3 = 8193 a side: 67125249 pixels, just past 8192 × 8192 = 67108864.
    EXPECT_MORV_ERROR(square.scaled(3), "cannot scale a picture of 2731 x 2731 pixels by 3");
}

} // namespace
