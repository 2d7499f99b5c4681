/*
 * Tests the map reader: it keeps the map's raw text and file name for the level's reader and lists
 * each tile set's source. It refuses a first tile set that does not begin at gid 1, text that is
 * not a map, and a file too large, with each error naming the file.
 */
#include "tools/maprender/TiledMap.h"

#include "tests/support/ExpectError.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using maprender::TiledMap;

TEST(TiledMapTest, KeepsTheBytesForTheLevelsReaderAndNamesTheTileSets) {
    const std::string text = R"({"tilesets": [{"firstgid": 1, "source": "../tiles.tsj"},
        {"firstgid": 30, "name": "embedded"}], "layers": []})";
    // The bytes are the text unchanged, and there is one tilesets entry per set, empty for an
    // embedded one without a source.
    const TiledMap map = TiledMap::parse(text, "maps/intro.tmj");
    EXPECT_EQ(map.file, "maps/intro.tmj");
    EXPECT_EQ(std::string(map.bytes.begin(), map.bytes.end()), text);
    EXPECT_EQ(map.tilesets, (std::vector<std::string>{"../tiles.tsj", ""}));
    // A map without "tilesets" gives an empty list.
    EXPECT_TRUE(TiledMap::parse(R"({"layers": []})", "m.tmj").tilesets.empty());
}

// Its tile set's gids are those the level reads, from 1: a map whose tile
// set begins elsewhere is refused before its tile set is looked for.
TEST(TiledMapTest, AMapWhoseTileSetDoesNotBeginAtGid1IsRefused) {
    // Refused from the map alone, so the missing gone.tsj is never opened.
    EXPECT_MORV_ERROR(
        TiledMap::parse(R"({"tilesets": [{"firstgid": 3, "source": "gone.tsj"}], "layers": []})",
                        "maps/m.tmj"),
        "maps/m.tmj: the tile set begins at gid 3: the level reads gid 1 as its first tile");
    EXPECT_MORV_ERROR(
        TiledMap::parse(R"({"tilesets": [{"firstgid": null}], "layers": []})", "m.tmj"),
        "m.tmj: the tile set's \"firstgid\" must be a number");
}

TEST(TiledMapTest, TextThatIsNoMapIsAnErrorNamingTheFile) {
    EXPECT_MORV_ERROR(TiledMap::parse("[1, 2]", "m.tmj"), "m.tmj: expected a Tiled map object");
    EXPECT_MORV_ERROR(TiledMap::parse(R"({"tilesets": 3})", "m.tmj"),
                      "m.tmj: \"tilesets\" must be a list");
    EXPECT_MORV_ERROR(TiledMap::parse(R"({"tilesets": [{"source": 3}]})", "m.tmj"),
                      "m.tmj: a tile set's \"source\" must be a text");
    // Deep enough to exhaust the stack of a recursive walk: refused before parsing.
    EXPECT_MORV_ERROR(TiledMap::parse(R"({"tilesets": )" + std::string(200000, '[') +
                                          std::string(200000, ']') + "}",
                                      "maps/m.tmj"),
                      "maps/m.tmj: JSON nested deeper than 64 levels at line 1, column 77");
    // The JSON reader's message after the prefix is not fixed, so only the file-named prefix is
    // checked.
    try {
        TiledMap::parse("{\"width\": ", "m.tmj");
        ADD_FAILURE() << "no error";
    } catch (const morv::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("m.tmj: not valid JSON (", 0), 0u) << e.what();
    }
}

// A map larger than any is refused from its size, unread.
TEST(TiledMapTest, AFileLargerThanAMapMayBeIsRefusedUnread) {
    test::pack::PackFixture fixture;
    // A sparse file one byte past 64 MiB holds only "{"; a heap peak under 4 KiB shows it was
    // refused from its size without being read.
    fixture.writeSparse("m.tmj", {'{'}, (uintmax_t{64} << 20) + 1);
    test::HeapMeter meter;
    EXPECT_MORV_ERROR(TiledMap::read(fixture.path("m.tmj")),
                      fixture.path("m.tmj").string() +
                          ": more than the 67108864 bytes a map may hold");
    EXPECT_LT(meter.peak(), 4096);
}

} // namespace
