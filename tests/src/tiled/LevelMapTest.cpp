/*
 * Tests how LevelMap turns a Tiled JSON map into drawn tile layers, layers looked up by name,
 * objects, spawn points and the name of the next level. Shipped maps are read from the built
 * cartridge, small fixture maps go through parse over the fixture tile set, and some maps are read
 * from a Rom whose blocks the test supplies. parse names every map "m", read names the block
 * "<level>.tmj", and parseFile uses the given path. Errors are compared as whole messages, so the
 * wording and the order of the reader's checks are both fixed here.
 */
#include "src/tiled/LevelMap.h"

#include "cartridge/CartridgeImage.h"
#include "morv/ConsoleConfig.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"
#include "src/MORVConfig.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TiledMapFixture.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using Type = MapObject::Type;
using test::tiled::cells;
using test::tiled::map;
using test::tiled::object;
using test::tiled::objectGroup;
using test::tiled::tileLayer;
using test::tiled::withObjects;

const morv::Rom& cartridge() {
    // The function-local static builds the shipped cartridge from its base64 image once, on first
    // call, and keeps it for the rest of the run. Every caller gets a reference into that one Rom.
    static const std::shared_ptr<morv::Rom> rom = MORVConfig::build(cartridge::imageBase64())->rom;
    return *rom;
}

LevelMap parse(const std::string& text) {
    // The default fixture tile set holds 29 tiles, as the error "beyond the 29 tiles" below shows,
    // so any gid above 29 is refused unless a test passes a larger set.
    return LevelMap::parse("m", test::tiled::bytesOf(text), test::tiled::tiles());
}

// A cartridge of one map and its tile set, which the test may change: the
// data block "level.tmj" holding `text`, and the tile set "tiles".
struct LevelCartridge {
    // The constructor body runs after all members are initialised, so it fills maps the rom
    // already shares. Anything a test later adds to or erases from data or tilesets is what
    // LevelMap::read then sees.
    LevelCartridge(const std::string& text, std::shared_ptr<morv::Tileset> tiles) {
        (*data)["level.tmj"] = std::make_shared<morv::tools::Bytes>(text.begin(), text.end());
        (*tilesets)["tiles"] = std::move(tiles);
    }

    std::shared_ptr<morv::DataMap> data = std::make_shared<morv::DataMap>();
    std::shared_ptr<morv::TilesetMap> tilesets = std::make_shared<morv::TilesetMap>();
    // rom is declared after data and tilesets, so both pointers exist before it is built from
    // them. Only data and tile sets are given, and the palette is empty.
    const morv::Rom rom{morv::Palette({}),
                        {.audio = nullptr,
                         .data = data,
                         .fonts = nullptr,
                         .sprites = nullptr,
                         .tilemaps = nullptr,
                         .tilesets = tilesets}};
};

std::vector<std::string> names(const std::vector<std::shared_ptr<morv::Tilemap>>& layers) {
    std::vector<std::string> out;
    for (const auto& layer : layers) {
        // An unnamed layer appears as "(none)", so a missing name fails the comparison visibly
        // instead of throwing.
        out.push_back(layer->name.value_or("(none)"));
    }
    return out;
}

std::vector<Type> types(const LevelMap& level) {
    std::vector<Type> out;
    for (const MapObject& o : level.objects) {
        out.push_back(o.type);
    }
    return out;
}

// Expected facts about one shipped map. rows is the height of every layer in tiles, and objects
// counts each object type. gateHealth is the health every gate must carry. next is compared with
// an optional, so "" means the property is present and empty, not absent.
struct Shipped {
    std::string name;
    int rows;
    std::string next;
    std::map<Type, int> objects;
    double gateHealth;
};

class ShippedMapTest : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedMapTest, GivesTheLayersObjectsSpawnPointsAndNextOfTheMap) {
    const Shipped& e = GetParam();
    const test::TraceCapture traces;
    const LevelMap level = LevelMap::read(cartridge(), e.name);
    // TraceCapture collects trace lines for its lifetime. An unknown object type writes one, so an
    // empty capture means every object was recognised.
    EXPECT_TRUE(traces.lines().empty()) << "every object is of a known type";
    EXPECT_EQ(level.next, e.next);
    EXPECT_EQ(names(level.tilemaps),
              (std::vector<std::string>{"ground", "props_under", "units", "over"}));
    // Five named layers are the four drawn ones plus "collision", which is never drawn. The ASSERT
    // stops the test before the loops if the count is wrong.
    ASSERT_EQ(level.named_tilemaps.size(), 5u);
    const std::shared_ptr<morv::Tileset>& tiles = cartridge().tilesets->at("tiles");
    for (const auto& [name, layer] : level.named_tilemaps) {
        EXPECT_EQ(layer->name, name);
        EXPECT_EQ(layer->tileset, tiles) << name;
        EXPECT_EQ(layer->hTiles(), 32) << name;
        EXPECT_EQ(layer->vTiles(), e.rows) << name;
        EXPECT_FALSE(layer->wrapX) << name;
        EXPECT_FALSE(layer->wrapY) << name;
    }
    // Each drawn layer must be the very tilemap stored under its name, not a copy. Changes made
    // through either lookup therefore reach the other.
    for (size_t i = 0; i < level.tilemaps.size(); ++i) {
        EXPECT_EQ(level.tilemaps[i], level.named_tilemaps.at(*level.tilemaps[i]->name));
    }
    std::map<Type, int> counts;
    for (const MapObject& o : level.objects) {
        ++counts[o.type];
        if (o.type == Type::END) {
            EXPECT_EQ(o.x, 0);
            EXPECT_EQ(o.y, 0);
            // 256 pixels is the full width of 32 tiles at 8 pixels a tile, the tile size the gate
            // tests below imply.
            EXPECT_EQ(o.width, 256);
            EXPECT_EQ(o.height, 40);
        }
        if (o.type == Type::GATE) {
            EXPECT_EQ(o.health, e.gateHealth);
        }
    }
    EXPECT_EQ(counts, e.objects);
    // Each SPAWN object adds exactly one spawn point.
    EXPECT_EQ(static_cast<int>(level.spawn_points.size()), e.objects.at(Type::SPAWN));
}

INSTANTIATE_TEST_SUITE_P(Cartridge, ShippedMapTest,
                         ::testing::Values(Shipped{"intro",
                                                   80,
                                                   "battle",
                                                   {{Type::END, 1},
                                                    {Type::GATE, 2},
                                                    {Type::ARCHER, 2},
                                                    {Type::SPAWN, 1}},
                                                   30},
                                           Shipped{"battle",
                                                   60,
                                                   "",
                                                   {{Type::ARCHER, 36},
                                                    {Type::GATE, 11},
                                                    {Type::KNIGHT_SPAWN, 6},
                                                    {Type::SPAWN, 4},
                                                    {Type::END, 1}},
                                                   100}),
                         [](const auto& info) { return info.param.name; });

TEST(LevelMapTest, TheIntroPlacesItsGatesSpawnAndExitWhereTheMapDrawsThem) {
    const LevelMap level = LevelMap::read(cartridge(), "intro");
    std::vector<std::pair<int32_t, int32_t>> gates;
    for (const MapObject& o : level.objects) {
        if (o.type == Type::GATE) {
            // tx and ty are the gate's cell in tiles, not its pixel position.
            gates.emplace_back(o.tx, o.ty);
        }
    }
    EXPECT_EQ(gates, (std::vector<std::pair<int32_t, int32_t>>{{14, 22}, {14, 40}}));
    ASSERT_EQ(level.spawn_points.size(), 1u);
    EXPECT_EQ(level.spawn_points[0].x, 124);
    EXPECT_EQ(level.spawn_points[0].y, 604);
    // objects keeps the order of the file, whatever their types.
    EXPECT_EQ(level.objects.front().type, Type::END) << "objects in file order";
}

TEST(LevelMapTest, CellsAreLittleEndianGidsRowByRowEachTheTileBeforeIt) {
    // 0x102 reads as 258 only little-endian; the tile set is large enough for it.
    const std::string text = map({tileLayer("collision", 3, 2, {0, 1, 29, 20, 0, 0x00000102})});
    // The 300-tile set lets gid 258 pass. Over the default 29 tiles it would be refused as out of
    // range.
    const LevelMap level =
        LevelMap::parse("m", test::tiled::bytesOf(text), test::tiled::tiles(300));
    const morv::Tilemap& layer = *level.named_tilemaps.at("collision");
    // -1 marks a cell that get returns as null, which is what gid 0 gives. Every other gid g
    // becomes tile index g - 1, so 29 becomes 28 and 0x102 = 258 becomes 257.
    const int32_t expected[2][3] = {{-1, 0, 28}, {19, -1, 257}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const morv::TileCellPtr cell = layer.get(column, row);
            EXPECT_EQ(cell ? cell->index : -1, expected[row][column]) << column << ", " << row;
            if (cell) {
                // Cells from a plain gid carry no flips, no rotation and no colour map.
                EXPECT_FALSE(cell->flipX || cell->flipY || cell->rot90cw);
                EXPECT_EQ(cell->colorMap, nullptr);
            }
        }
    }
}

TEST(LevelMapTest, ReadsCellsUpToTheLayersSizeAndIgnoresTheKeysItDoesNotUse) {
    // More data than the layer needs, and keys the level has no use for.
    const LevelMap level = parse(R"({"width": 99, "tilesets": 5, "layers": [
        {"type": "tilelayer", "name": "collision", "width": 1, "height": 1, "encoding": "csv",
         "compression": "", "visible": "no", "id": "x", "data": ")" +
                                 cells({2, 99999}) + R"("}]})");
    // The 1 x 1 layer takes only the first gid, 2, as index 1. The second gid, 99999, is never
    // checked against the tile set. An empty "compression" counts as uncompressed, and unused keys
    // of any type are ignored.
    EXPECT_EQ(level.named_tilemaps.at("collision")->get(0, 0)->index, 1);
}

// The level takes gid g for tile g - 1 of "tiles": a map whose tile set
// begins at another gid would show other tiles, and is refused, in the
// cartridge's block as in a tool's file. Where the map says nothing of it, or
// the gids begin at 1, the cells read as before.
TEST(LevelMapTest, AMapWhoseTileSetDoesNotBeginAtGid1IsRefused) {
    const auto withTileSets = [](const std::string& tilesets) {
        // Builds a map of one cell holding gid 3, so an accepted map must read it as index 2, with
        // the given value under "tilesets".
        return map({tileLayer("collision", 1, 1, {3})}, R"("tilesets": )" + tilesets);
    };
    // Only the first entry's firstgid decides the case: [2, 1] is refused for its 2. A firstgid
    // that is not exactly 1, such as 0 or 1.5, is refused, and so is a firstgid given as text.
    const struct {
        const char* tilesets;
        const char* error;
    } refused[] = {
        {R"([{"firstgid": 3, "source": "../tiles.tsj"}])",
         "m.tmj: the tile set begins at gid 3: the level reads gid 1 as its first tile"},
        {R"([{"firstgid": 0}])",
         "m.tmj: the tile set begins at gid 0: the level reads gid 1 as its first tile"},
        {R"([{"firstgid": 2}, {"firstgid": 1}])",
         "m.tmj: the tile set begins at gid 2: the level reads gid 1 as its first tile"},
        {R"([{"firstgid": 1.5}])",
         "m.tmj: the tile set begins at gid 1.5: the level reads gid 1 as its first tile"},
        {R"([{"firstgid": "1"}])", "m.tmj: the tile set's \"firstgid\" must be a number"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(test::errorOf([&] { parse(withTileSets(c.tilesets)); }), c.error) << c.tilesets;
    }
    // These are accepted: 1 written as 1.0, a later entry at another gid, an entry without
    // firstgid, an empty list, an entry that is not a record, and "tilesets" that is not a list.
    for (const char* tilesets : {R"([{"firstgid": 1, "source": "../tiles.tsj"}])",
                                 R"([{"firstgid": 1.0}])", R"([{"firstgid": 1}, {"firstgid": 30}])",
                                 R"([{"source": "t.tsj"}])", "[]", "[5]", "{}"}) {
        EXPECT_EQ(parse(withTileSets(tilesets)).named_tilemaps.at("collision")->get(0, 0)->index, 2)
            << tilesets;
    }

    // The same refusal through read and parseFile shows that only the name at the head of the
    // message changes: "level.tmj" for the block, the path as given for a file.
    const std::string text = withTileSets(R"([{"firstgid": 3, "source": "../tiles.tsj"}])");
    const LevelCartridge blocks(text, test::tiled::tiles());
    EXPECT_MORV_ERROR(LevelMap::read(blocks.rom, "level"),
                      "level.tmj: the tile set begins at gid 3: the level reads gid 1 as its first "
                      "tile");
    EXPECT_MORV_ERROR(
        LevelMap::parseFile("maps/m.tmj", test::tiled::bytesOf(text), test::tiled::tiles()),
        "maps/m.tmj: the tile set begins at gid 3: the level reads gid 1 as its "
        "first tile");
}

TEST(LevelMapTest, ArchersKnightSpawnersAndSpawnsTakeTheCentreTheExitItsCorner) {
    // Each 32 x 8 object at (8, 16) has its centre at (8 + 32 / 2, 16 + 8 / 2) = (24, 20).
    const LevelMap level = parse(withObjects({
        object("End", 8, 16, 32, 8), object("Archer", 8, 16, 32, 8),
        object("KnightSpawn", 8, 16, 32, 8), object("Spawn", 8, 16, 32, 8),
        object("Archer", 5, 7), // 0 x 0: the centre is the corner
    }));
    ASSERT_EQ(types(level), (std::vector<Type>{Type::END, Type::ARCHER, Type::KNIGHT_SPAWN,
                                               Type::SPAWN, Type::ARCHER}));
    // The exit keeps its corner and size instead of taking a centre.
    const MapObject& end = level.objects[0];
    EXPECT_EQ(end.x, 8);
    EXPECT_EQ(end.y, 16);
    EXPECT_EQ(end.width, 32);
    EXPECT_EQ(end.height, 8);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(level.objects[i].centre.x, 24) << i;
        EXPECT_EQ(level.objects[i].centre.y, 20) << i;
    }
    EXPECT_EQ(level.objects[4].centre.x, 5);
    EXPECT_EQ(level.objects[4].centre.y, 7);
    // Only the Spawn object adds a spawn point, and that point is its centre.
    ASSERT_EQ(level.spawn_points.size(), 1u);
    EXPECT_EQ(level.spawn_points[0].x, 24);
    EXPECT_EQ(level.spawn_points[0].y, 20);
}

TEST(LevelMapTest, GatesTakeTheCellOfTheirCornerTruncatedAndTheirHealth) {
    const std::string layers = R"("properties": [{"name": "health", "type": "int", "value": )";
    // The cell is the corner divided by 8 and truncated. For the second gate, -7.9 / 8 = -0.9875
    // gives column 0, and 8 / 8 = 1 gives row 1. The 16 x 4 collision layer holds every gate's 2 x
    // 2 cells.
    const LevelMap level = parse(map(
        {tileLayer("collision", 16, 4, std::vector<uint32_t>(64, 0)),
         objectGroup({
             object("Gate", 119.9, 7.99, 16, 16), // 14.9875 and 0.99875: column 14, row 0
             object("Gate", -7.9, 8, 16, 16,      // toward zero: column 0, not -1
                    R"("properties": [{"name": "health", "type": "int", "value": 30}])"),
             object("Gate", 0, 16, 16, 16, R"("properties": [{"name": "other", "value": 5}])"),
             object("Gate", 0, 16, 16, 16, R"("properties": [{"name": "health", "value": null}])"),
             object("Gate", 0, 16, 16, 16, R"("properties": [{"name": "health", "value": 2.5}])"),
         })}));
    ASSERT_EQ(level.objects.size(), 5u);
    EXPECT_EQ(level.objects[0].tx, 14);
    EXPECT_EQ(level.objects[0].ty, 0);
    EXPECT_EQ(level.objects[1].tx, 0);
    EXPECT_EQ(level.objects[1].ty, 1);
    // A gate has health 100 when no "health" property is present, when the property has another
    // name, or when its value is null. A number is kept as it is, so 2.5 stays 2.5 even without a
    // type.
    const double health[] = {100, 30, 100, 100, 2.5};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(level.objects[i].health, health[i]) << i;
    }
}

TEST(LevelMapTest, NextIsThePropertysTextAndNullWithoutIt) {
    const struct {
        std::string keys;
        std::optional<std::string> next;
    } cases[] = {
        {R"("properties": [{"name": "next", "type": "string", "value": "battle"}])", "battle"},
        {R"("properties": [{"name": "next", "type": "string", "value": ""}])", ""},
        {R"("properties": [{"name": "music", "type": "string", "value": "a"}])", std::nullopt},
        {R"("properties": [])", std::nullopt},
        {R"("properties": null)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse(withObjects({}, c.keys)).next, c.next) << c.keys;
    }
}

TEST(LevelMapTest, EveryTileLayerButCollisionIsDrawnInFileOrderWhateverItsVisibility) {
    // "visible" is never read. Image and group layers are skipped, and "collision" is kept by name
    // but not drawn.
    const LevelMap level = parse(map({
        tileLayer("ground", 2, 1, {1, 2}, R"("visible": false)"),
        tileLayer("collision", 2, 1, {20, 0}, R"("visible": true)"),
        R"({"type": "imagelayer", "name": "picture"})",
        R"({"type": "group", "name": "folder", "layers": []})",
        tileLayer("units", 2, 1, {0, 0}),
        tileLayer("ground", 2, 1, {3, 3}),
    }));
    // Both "ground" layers are drawn. The name lookup keeps only the later one, so three names
    // cover four tile layers.
    EXPECT_EQ(names(level.tilemaps), (std::vector<std::string>{"ground", "units", "ground"}));
    EXPECT_EQ(level.named_tilemaps.size(), 3u);
    EXPECT_EQ(level.named_tilemaps.at("ground"), level.tilemaps[2]) << "the later layer";
    EXPECT_EQ(level.tilemaps[0]->get(1, 0)->index, 1);
    const morv::Tilemap& units = *level.named_tilemaps.at("units");
    EXPECT_EQ(units.get(0, 0), nullptr);
    EXPECT_EQ(units.get(1, 0), nullptr);
    // A layer of gid 0 cells still spans 2 tiles, or 16 pixels.
    EXPECT_EQ(units.pixelWidth(), 16) << "the empty layer keeps its size";
}

TEST(LevelMapTest, SpawnPointsInFileOrder) {
    const LevelMap level = parse(withObjects(
        {object("Spawn", 40, 464, 8, 8), object("Archer", 0, 0), object("Spawn", 112, 464, 8, 8)}));
    ASSERT_EQ(level.spawn_points.size(), 2u);
    EXPECT_EQ(level.spawn_points[0].x, 44);
    EXPECT_EQ(level.spawn_points[1].x, 116);
    EXPECT_EQ(level.spawn_points[1].y, 468);
}

TEST(LevelMapTest, AnUnknownObjectIsTracedAndSkippedAndReadingGoesOn) {
    const test::TraceCapture traces;
    // Types are matched case-sensitively, so "archer" is unknown. An empty type is unknown too.
    const LevelMap level = parse(withObjects({
        object("Tree", 0, 0),
        object("archer", 0, 0),
        object("", 0, 0),
        // Nothing but its type is read: keys that a known object would need may be missing.
        R"({"type": "Rock", "x": "left"})",
        // Control characters from the map reach the terminal escaped.
        object(R"(\u001b[2J\u009b31m\\\n\u007f)", 0, 0),
        object("Archer", 1, 2),
    }));
    EXPECT_EQ(
        traces.lines(),
        (std::vector<std::string>{
            "src/GameMain:129: Unknown object: Tree", "src/GameMain:129: Unknown object: archer",
            "src/GameMain:129: Unknown object: ", "src/GameMain:129: Unknown object: Rock",
            R"(src/GameMain:129: Unknown object: \x1b[2J\u009b31m\\\n\x7f)"}));
    EXPECT_EQ(types(level), (std::vector<Type>{Type::ARCHER}));
}

TEST(LevelMapTest, AMapWithoutACollisionLayerHasNothingSolid) {
    // Objects still read without a collision layer, and a map with no layers names no layer at
    // all.
    const LevelMap level = parse(map({tileLayer("ground", 2, 2, {1, 2, 0, 0}),
                                      objectGroup({object("Spawn", 4, 4), object("Gate", 0, 0)})}));
    EXPECT_FALSE(level.named_tilemaps.contains("collision"));
    EXPECT_EQ(names(level.tilemaps), (std::vector<std::string>{"ground"}));
    EXPECT_EQ(types(level), (std::vector<Type>{Type::SPAWN, Type::GATE}));
    EXPECT_TRUE(parse(map({})).named_tilemaps.empty());
    // With no tile layer a gate is checked only against the largest layer allowed, so x 65520 / 8
    // gives column 8190 and y 8 / 8 gives row 1.
    const LevelMap bare = parse(map({objectGroup({object("Gate", 65520, 8, 16, 16)})}));
    ASSERT_EQ(bare.objects.size(), 1u);
    EXPECT_EQ(bare.objects[0].tx, 8190);
    EXPECT_EQ(bare.objects[0].ty, 1);
}

std::string nested(size_t levels, const std::string& inner = "") {
    // levels opening brackets around inner and as many closing ones, so nested(2, "x") is "[[x]]".
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST(LevelMapTest, AMapNestedDeeperThanAnyMapNeedsIsRefusedBeforeItIsParsed) {
    // The map's property value sits 3 levels deep, a gate's 7 levels deep.
    const auto next = [](const std::string& value) {
        // Depth counts the enclosing containers: the map record, the "properties" list and the
        // property record put the value at level 3.
        return R"({"properties": [{"name": "next", "value": )" + value + R"(}], "layers": []})";
    };
    const auto health = [](const std::string& value) {
        return withObjects(
            {object("Gate", 0, 0, 16, 16,
                    R"("properties": [{"name": "health", "value": )" + value + "}]")});
    };
    // The error names the bracket that opens level 65 of the value starting at the first "[[".
    const auto tooDeep = [](const std::string& text, size_t valueDepth) {
        // The value's first bracket opens level valueDepth + 1, so the bracket at offset 64 -
        // valueDepth from it opens level 65. Adding 1 turns that offset into a 1-based column. For
        // "next", 62 brackets reach level 65 at the 62nd, offset 61.
        return "m.tmj: JSON nested deeper than 64 levels at line 1, column " +
               std::to_string(text.find("[[") + (64 - valueDepth) + 1);
    };
    const struct {
        std::string map;
        std::string error;
    } cases[] = {
        {next(nested(61, R"("battle")")), "m.tmj: the property \"next\" must be a text"},
        {next(nested(62, R"("battle")")), tooDeep(next(nested(62, R"("battle")")), 3)},
        {health(nested(57, "30")),
         "m.tmj: layer \"objects\": object 1: the property \"health\" must be a number"},
        {health(nested(58, "30")), tooDeep(health(nested(58, "30")), 7)},
        // As deep as maps made to exhaust the stack, and unbalanced.
        {next(nested(10000)), tooDeep(next(nested(10000)), 3)},
        {next(nested(200000)), tooDeep(next(nested(200000)), 3)},
        {health(nested(200000, "30")), tooDeep(health(nested(200000, "30")), 7)},
        {health(std::string(200000, '[')), tooDeep(health(std::string(200000, '[')), 7)},
    };
    for (const auto& c : cases) {
        // Only the first 120 characters of the map are printed, so a failing 200000-bracket case
        // stays readable.
        EXPECT_EQ(test::errorOf([&] { parse(c.map); }), c.error) << c.map.substr(0, 120);
    }
}

TEST(LevelMapTest, ReadsTheCartridgesBlockOverItsTileSet) {
    auto tiles = test::tiled::tiles(3);
    const LevelCartridge blocks(map({tileLayer("collision", 1, 1, {3})}), tiles);
    const morv::Rom& rom = blocks.rom;
    const std::shared_ptr<morv::DataMap>& data = blocks.data;
    const std::shared_ptr<morv::TilesetMap>& tilesets = blocks.tilesets;
    // The layer holds the cartridge's own "tiles" shared pointer, not a copy of it.
    EXPECT_EQ(LevelMap::read(rom, "level").named_tilemaps.at("collision")->tileset, tiles);
    EXPECT_MORV_ERROR(LevelMap::read(rom, "intro"),
                      "intro.tmj: the cartridge has no such data block");
    // A map's name comes from the "next" of the map before it.
    EXPECT_MORV_ERROR(LevelMap::read(rom, "\x1b]0;x\x07"),
                      "\\x1b]0;x\\x07.tmj: the cartridge has no such data block");
    (*data)["\x1b[2J.tmj"] = std::make_shared<morv::tools::Bytes>(2, '1');
    EXPECT_MORV_ERROR(LevelMap::read(rom, "\x1b[2J"),
                      "\\x1b[2J.tmj: expected a Tiled map, a JSON object");
    // A tool's map file, named on its command line.
    EXPECT_MORV_ERROR(LevelMap::parseFile("d/\xc2\x9b.tmj", test::tiled::bytesOf("{}"), tiles),
                      "d/\\u009b.tmj: \"layers\" is missing");
    // The erase reaches the rom, which shares the same map, so the next read finds no tile set.
    tilesets->erase("tiles");
    EXPECT_MORV_ERROR(LevelMap::read(rom, "level"),
                      "level.tmj: the cartridge has no tile set \"tiles\"");
}

// Returns what nlohmann::json throws for text, or "valid JSON" when text parses. The expected
// messages below then follow the library's own wording instead of copying it.
std::string jsonError(const std::string& text) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
    return "valid JSON";
}

TEST(LevelMapTest, AMapTheLevelCannotUseIsAnErrorNamingTheMap) {
    const std::string collision = tileLayer("collision", 2, 2, {0, 0, 0, 0});
    const auto layerWith = [](const std::string& keys) {
        return map({R"({"type": "tilelayer", "name": "collision", )" + keys + "}"});
    };
    const auto objectWith = [&](const std::string& keys) {
        return map({collision, objectGroup({"{" + keys + "}"})});
    };
    const std::string bad = R"("width": 1, "height": 1, "data": )";
    // A layer is named by its "name" once that is known. Otherwise it is named by its 1-based
    // position, as in "layer 1". Objects are numbered from 1 within their group.
    const std::string layer = "m.tmj: layer \"collision\": ";
    const std::string obj = "m.tmj: layer \"objects\": object 1: ";
    // Each bad map yields exactly one message. The reader stops at the first fault it finds, so
    // each case shows which check comes first.
    const struct {
        std::string map;
        std::string error;
    } cases[] = {
        // Text the JSON library or the base64 decoder refuses keeps their message.
        {R"({"layers": [)", "m.tmj: " + jsonError(R"({"layers": [)")},
        // ... with what it quotes of the map escaped.
        {"\xff", "m.tmj: [json.exception.parse_error.101] parse error at line 1, column 1: "
                 "syntax error while parsing value - invalid literal; last read: '\\xff'"},
        {"{\"layers\": \"\xc2\x9b\x7f",
         "m.tmj: [json.exception.parse_error.101] parse error at line 1, column 16: syntax error "
         "while parsing value - invalid string: missing closing quote; last read: "
         "'\"\\u009b\\x7f'"},
        {R"({"a": 1e400})", "m.tmj: " + jsonError(R"({"a": 1e400})")},
        {layerWith(bad + R"("AA*A")"), layer + "Invalid base64 character at position 2"},
        {layerWith(bad + R"("AAA")"), layer + "Invalid base64 length 3: not a multiple of 4"},
        // The map and its layers.
        {"[]", "m.tmj: expected a Tiled map, a JSON object"},
        {"{}", "m.tmj: \"layers\" is missing"},
        {R"({"layers": {}})", "m.tmj: \"layers\" must be a list"},
        {R"({"layers": [3]})", "m.tmj: layer 1: expected a layer record"},
        {R"({"layers": [{"name": "collision"}]})", "m.tmj: layer 1: \"type\" is missing"},
        {R"({"layers": [{"type": 1}]})", "m.tmj: layer 1: \"type\" must be a text"},
        {R"({"layers": [{"type": "tilelayer", "name": 5}]})",
         "m.tmj: layer 1: \"name\" must be a text"},
        {withObjects({}, R"("properties": {"next": "a"})"),
         "m.tmj: \"properties\" must be a list of records"},
        {withObjects({}, R"("properties": [{"name": "next", "value": 2}])"),
         "m.tmj: the property \"next\" must be a text"},
        // A tile layer's size, data and cells.
        {layerWith(R"("width": -1, "height": 2, "data": "")"),
         layer + "\"width\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": 2, "height": -3, "data": "")"),
         layer + "\"height\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": 0, "height": 2, "data": "")"),
         layer + "\"width\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": 65537, "height": 1, "data": "")"),
         layer + "\"width\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": 18446744073709551615, "height": 1, "data": "")"),
         layer + "\"width\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": 2.5, "height": 1, "data": "")"),
         layer + "\"width\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": "2", "height": 1, "data": "")"),
         layer + "\"width\" must be a whole number from 1 to 65536"},
        {layerWith(R"("width": 2, "height": 2, "data": ")" + cells({1, 2, 3}) + "\""),
         layer + "2 x 2 cells need 16 bytes, its data holds 12"},
        {layerWith(R"("width": 65536, "height": 65536, "data": ")" + cells({1}) + "\""),
         layer + "65536 x 65536 cells need 17179869184 bytes, its data holds 4"},
        {layerWith(R"("width": 1, "height": 1, "data": [1])"), layer + "\"data\" must be a text"},
        // Compressed cells would read as gids: refused as what they are.
        {layerWith(R"("width": 2, "height": 2, "compression": "zlib", "data": ")" +
                   cells({1, 2, 3}) + "\""),
         layer + "compressed layer data is not read (\"compression\" is \"zlib\")"},
        {layerWith(R"("width": 1, "height": 1, "compression": "\u001b[2J", "data": "")"),
         layer + "compressed layer data is not read (\"compression\" is \"\\x1b[2J\")"},
        {layerWith(R"("width": 1, "height": 1)"), layer + "\"data\" is missing"},
        {map({tileLayer("collision", 2, 1, {29, 30})}),
         layer + "cell (1, 0) holds gid 30, beyond the 29 tiles of \"tiles\""},
        {map({tileLayer("collision", 1, 2, {0, 0x80000001u})}),
         layer + "cell (0, 1) holds gid 2147483649, flipped: the level draws no flipped tiles"},
        {map({tileLayer("collision", 1, 1, {0x20000001u})}),
         layer + "cell (0, 0) holds gid 536870913, flipped: the level draws no flipped tiles"},
        {map({tileLayer("collision", 1, 1, {0xFFFFFFFFu})}),
         layer + "cell (0, 0) holds gid 4294967295, flipped: the level draws no flipped tiles"},
        // Objects.
        {map({collision, R"({"type": "objectgroup", "name": "objects"})"}),
         "m.tmj: layer \"objects\": \"objects\" is missing"},
        {map({collision, R"({"type": "objectgroup", "objects": 1})"}),
         "m.tmj: layer 2: \"objects\" must be a list"},
        {map({collision, objectGroup({"[]"})}), obj + "expected an object record"},
        {objectWith(R"("x": 0, "y": 0, "width": 0, "height": 0)"), obj + "\"type\" is missing"},
        {objectWith(R"("type": "Archer", "x": "1", "y": 0, "width": 0, "height": 0)"),
         obj + "\"x\" must be a number"},
        {objectWith(R"("type": "Archer", "x": 1, "y": 0, "width": 0)"),
         obj + "\"height\" is missing"},
        {objectWith(R"("type": "End", "x": 1, "y": null, "width": 0, "height": 0)"),
         obj + "\"y\" must be a number"},
        {withObjects({object("Archer", 1.7e308, 0, 1.7e308, 0)}),
         obj + "its centre is not a finite number"},
        {withObjects({object("Gate", 0, 0, 16, 16, R"("properties": 4)")}),
         obj + "\"properties\" must be a list of records"},
        {withObjects({object("Gate", 0, 0, 16, 16, R"("properties": [{"name": "health",
                                                     "value": "30"}])")}),
         obj + "the property \"health\" must be a number"},
        // A gate whose cells leave a tile layer, found whichever layer comes last.
        {withObjects({object("Gate", 8, 0, 16, 16)}),
         obj + "the gate's 2 x 2 cells from (1, 0) leave layer \"collision\" of 2 x 2 tiles"},
        {withObjects({object("Gate", 0, 8, 16, 16)}),
         obj + "the gate's 2 x 2 cells from (0, 1) leave layer \"collision\" of 2 x 2 tiles"},
        {withObjects({object("Gate", -8, 0, 16, 16)}),
         obj + "the gate's 2 x 2 cells from (-1, 0) leave layer \"collision\" of 2 x 2 tiles"},
        {withObjects({object("Gate", 1e300, 0, 16, 16)}),
         obj + "the gate's 2 x 2 cells from (1.25e+299, 0) leave layer \"collision\" of 2 x 2 "
               "tiles"},
        {map({tileLayer("collision", 4, 4, std::vector<uint32_t>(16, 0)),
              objectGroup({object("Gate", 16, 0, 16, 16)}),
              tileLayer("over", 3, 4, std::vector<uint32_t>(12, 0))}),
         obj + "the gate's 2 x 2 cells from (2, 0) leave layer \"over\" of 3 x 4 tiles"},
        // Without a tile layer, within the largest layer there may be.
        {map({objectGroup({object("Gate", 1e300, 0, 16, 16)})}),
         obj + "the gate's 2 x 2 cells from (1.25e+299, 0) lie beyond the 65536 x 65536 tiles a "
               "map may have"},
        {map({objectGroup({object("Gate", 0, 524280, 16, 16)})}),
         obj + "the gate's 2 x 2 cells from (0, 65535) lie beyond the 65536 x 65536 tiles a map "
               "may have"},
        // Each gate under its own group and number, the group named or not.
        {map({collision, objectGroup({object("Gate", 0, 0, 16, 16)}),
              R"({"type": "objectgroup", "objects": [)" + object("Archer", 0, 0) + ", " +
                  object("Gate", 8, 0, 16, 16) + "]}"}),
         "m.tmj: layer 3: object 2: the gate's 2 x 2 cells from (1, 0) leave layer \"collision\" "
         "of 2 x 2 tiles"},
        // Names from the map with control characters in them are shown escaped.
        {map({tileLayer(R"(\u001b[31m)", 1, 1, {30})}),
         R"(m.tmj: layer "\x1b[31m": cell (0, 0) holds gid 30, beyond the 29 tiles of "tiles")"},
        {map({tileLayer(R"(a\"b\u007f\u009b)", 1, 1, {30})}),
         R"(m.tmj: layer "a\"b\x7f\u009b": cell (0, 0) holds gid 30, beyond the 29 tiles of "tiles")"},
    };
    for (const auto& c : cases) {
        // Each case prints its map on failure, so the faulty input shows beside the wrong message.
        EXPECT_EQ(test::errorOf([&] { parse(c.map); }), c.error) << c.map;
    }
}

} // namespace
