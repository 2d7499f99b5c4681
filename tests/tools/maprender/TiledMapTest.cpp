#include "tools/maprender/TiledMap.h"

#include "morv/tools/Base64.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using maprender::TiledLayer;
using maprender::TiledMap;

std::string base64Cells(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> bytes;
    for (uint32_t g : gids) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(g >> shift));
        }
    }
    return morv::tools::Base64::encode(bytes);
}

// A 3 x 2 map whose one tile layer "ground" has the given extra keys.
std::string mapWithLayer(const std::string& layerKeys) {
    return R"({"orientation": "orthogonal", "infinite": false, "width": 3, "height": 2,
        "tilewidth": 8, "tileheight": 8,
        "tilesets": [{"firstgid": 1, "source": "../tiles.tsj"}],
        "properties": [{"name": "next", "type": "string", "value": "battle"}],
        "layers": [{"type": "tilelayer", "name": "ground", "width": 3, "height": 2, )" +
           layerKeys + "}]}";
}

const std::vector<uint32_t> CELLS = {0, 1, 29, 20, 0x01020304, 7};

TEST(TiledMapTest, DecodesBase64CellsAsLittleEndianIdsRowByRow) {
    const TiledMap map = TiledMap::parse(
        mapWithLayer(R"("encoding": "base64", "data": ")" + base64Cells(CELLS) + "\""), "m.tmj");
    EXPECT_EQ(map.orientation, "orthogonal");
    EXPECT_FALSE(map.infinite);
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(map.tileWidth, 8);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].firstgid, 1u);
    EXPECT_EQ(map.tilesets[0].source, "../tiles.tsj");
    ASSERT_NE(map.property("next"), nullptr);
    EXPECT_EQ(map.property("next")->value, "battle");
    EXPECT_EQ(map.property("missing"), nullptr);
    ASSERT_EQ(map.layers.size(), 1u);
    const TiledLayer& layer = map.layers[0];
    EXPECT_EQ(layer.kind, TiledLayer::Kind::TILES);
    EXPECT_EQ(layer.encoding, "base64");
    EXPECT_EQ(layer.compression, "");
    EXPECT_EQ(layer.gids, CELLS);
    EXPECT_EQ(layer.gid(0, 1), 20u);
    EXPECT_EQ(layer.gid(1, 1), 0x01020304u);
}

TEST(TiledMapTest, ReadsCellsWrittenAsAList) {
    const TiledMap map =
        TiledMap::parse(mapWithLayer(R"("data": [0, 1, 29, 20, 16909060, 7])"), "m.tmj");
    EXPECT_EQ(map.layers[0].gids, CELLS);
}

TEST(TiledMapTest, ReadsObjectsWithTheirTypeAndProperties) {
    const TiledMap map = TiledMap::parse(R"({"width": 4, "height": 4, "tilewidth": 8,
        "tileheight": 8, "layers": [
          {"type": "objectgroup", "name": "objects", "objects": [
            {"type": "Gate", "x": 16, "y": 8, "width": 16, "height": 16,
             "properties": [{"name": "health", "type": "int", "value": 30}]},
            {"type": "Spawn", "x": 4.5, "y": 20}]},
          {"type": "imagelayer", "name": "picture"}]})",
                                         "m.tmj");
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[1].kind, TiledLayer::Kind::OTHER);
    const auto& objects = map.layers[0].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].type, "Gate");
    EXPECT_EQ(objects[0].x, 16);
    EXPECT_EQ(objects[0].height, 16);
    ASSERT_NE(objects[0].property("health"), nullptr);
    EXPECT_EQ(objects[0].property("health")->value, 30);
    EXPECT_EQ(objects[1].x, 4.5);
    EXPECT_EQ(objects[1].width, 0);
    EXPECT_EQ(objects[1].property("health"), nullptr);
}

TEST(TiledMapTest, MalformedLayersAreErrorsNamingTheFileAndLayer) {
    const std::string where = "m.tmj: layer \"ground\": ";
    const struct {
        std::string layerKeys;
        std::string error;
    } cases[] = {
        {R"("encoding": "base64", "data": ")" + base64Cells({1, 2, 3, 4, 5}) + "\"",
         where + "\"data\" holds 20 bytes; 3 x 2 cells need 24"},
        {R"("encoding": "base64", "compression": "zlib", "data": "AAAA")",
         where + "compressed layer data (\"zlib\") is not supported"},
        {R"("encoding": "base64", "data": "AA*A")",
         where + "\"data\" is not valid base64 (Invalid base64 character at position 2)"},
        {R"("data": "AAAA")", where + "\"data\" is a text but the encoding is not \"base64\""},
        {R"("data": [1, 2, 3])", where + "\"data\" holds 3 cells instead of 6"},
        {R"("data": [1, 2, 3, -4, 5, 6])", where + "a cell of \"data\" is not a tile id"},
        {R"("encoding": "base64")", where + "\"data\" is missing"},
    };
    for (const auto& c : cases) {
        EXPECT_MORV_ERROR(TiledMap::parse(mapWithLayer(c.layerKeys), "m.tmj"), c.error);
    }
}

TEST(TiledMapTest, MalformedMapsAreErrorsNamingTheFile) {
    EXPECT_MORV_ERROR(TiledMap::parse(R"({"width": 5000, "height": 2, "tilewidth": 8,
                          "tileheight": 8, "layers": []})",
                                      "m.tmj"),
                      "m.tmj: \"width\" must be a whole number from 1 to 4096");
    EXPECT_MORV_ERROR(
        TiledMap::parse(R"({"width": 2, "height": 2, "tilewidth": 8, "tileheight": 8})", "m.tmj"),
        "m.tmj: \"layers\" is missing");
    try {
        TiledMap::parse("{\"width\": ", "m.tmj");
        ADD_FAILURE() << "no error";
    } catch (const morv::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("m.tmj: not valid JSON (", 0), 0u) << e.what();
    }
}

} // namespace
