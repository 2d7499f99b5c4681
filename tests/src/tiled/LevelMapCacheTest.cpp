#include "src/tiled/LevelMapCache.h"

#include "tests/support/TiledMapFixture.h"
#include "tests/support/TraceCapture.h"

#include "morv/Error.h"
#include "morv/Palette.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/Tileset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::tiled::object;
using test::tiled::objectGroup;
using test::tiled::tileLayer;

// A cartridge of map blocks over a tile set of 29 tiles.
struct Cartridge {
    std::shared_ptr<morv::DataMap> data = std::make_shared<morv::DataMap>();
    std::shared_ptr<morv::TilesetMap> tilesets = std::make_shared<morv::TilesetMap>();
    morv::Rom rom{morv::Palette({}),
                  {.audio = nullptr,
                   .data = data,
                   .fonts = nullptr,
                   .sprites = nullptr,
                   .tilemaps = nullptr,
                   .tilesets = tilesets}};

    Cartridge() { (*tilesets)["tiles"] = test::tiled::tiles(); }

    void put(const std::string& name, const std::string& text) {
        (*data)[name + ".tmj"] = std::make_shared<morv::tools::Bytes>(text.begin(), text.end());
    }
};

// Two drawn layers of one name (the later one named), the collision layer,
// and objects of every kind.
std::string level(std::uint32_t gid) {
    return test::tiled::map(
        {tileLayer("ground", 3, 2, {1, 2, 0, gid, 5, 6}),
         tileLayer("ground", 3, 2, {7, 0, 0, 0, 0, 8}),
         tileLayer("collision", 3, 2, {0, 9, 0, 0, 0, 0}),
         tileLayer("over", 3, 2, {0, 0, 0, 0, 0, 0}),
         objectGroup({object("Spawn", 8, 8, 2, 2), object("Archer", 1, 2),
                      object("Gate", 0, 0, 16, 16, R"("properties": [{"name": "health",
                          "type": "float", "value": 40}])"),
                      object("KnightSpawn", 4, 4), object("End", 0, 0, 24, 4)})},
        R"("properties": [{"name": "next", "type": "string", "value": "battle"}])");
}

// Everything a level takes from its map, with the cells of each layer (built
// by appending: no false -Wstringop-overflow from GCC 12).
std::string described(const LevelMap& map) {
    std::string text = "next ";
    text.append(map.next.value_or("-")).append("\n");
    const auto number = [&text](double v) { text.append(" ").append(std::to_string(v)); };
    const auto layer = [&](const morv::Tilemap& t) {
        text.append(*t.name);
        number(t.hTiles());
        number(t.vTiles());
        text.append(t.wrapX || t.wrapY ? " wraps:" : ":");
        for (int y = 0; y < t.vTiles(); ++y) {
            for (int x = 0; x < t.hTiles(); ++x) {
                const auto c = t.get(x, y);
                if (c) {
                    number(c->index);
                } else {
                    text.append(" .");
                }
            }
        }
        text.append("\n");
    };
    for (const auto& t : map.tilemaps) {
        layer(*t);
    }
    for (const auto& [name, t] : map.named_tilemaps) {
        text.append("named ").append(name).append(" -> ");
        layer(*t);
    }
    for (const auto& p : map.spawn_points) {
        text.append("spawn");
        number(p.x);
        number(p.y);
        text.append("\n");
    }
    for (const MapObject& o : map.objects) {
        text.append("object");
        for (const double v : {static_cast<double>(o.type), o.x, o.y, o.width, o.height,
                               static_cast<double>(o.tx), static_cast<double>(o.ty), o.health}) {
            number(v);
        }
        text.append("\n");
    }
    return text;
}

// A read that finds the map kept gives what the reader gives, in tile maps of
// its own: changing one level's cells changes no other level's.
TEST(LevelMapCache, ReadsAgainWhatTheReaderReads) {
    Cartridge cartridge;
    cartridge.put("level", level(4));
    const std::string expected = described(LevelMap::read(cartridge.rom, "level"));
    const std::uint64_t before = LevelMapCache::parses();
    const LevelMap first = LevelMapCache::read(cartridge.rom, "level");
    EXPECT_EQ(LevelMapCache::parses(), before + 1);
    const LevelMap second = LevelMapCache::read(cartridge.rom, "level");
    EXPECT_EQ(LevelMapCache::parses(), before + 1) << "the second read is the kept map's";
    EXPECT_EQ(described(first), expected);
    EXPECT_EQ(described(second), expected);
    // The drawn layer of the later "ground" is the named one, in each read.
    EXPECT_EQ(first.named_tilemaps.at("ground"), first.tilemaps[1]);
    EXPECT_EQ(second.named_tilemaps.at("ground"), second.tilemaps[1]);
    EXPECT_EQ(second.tilemaps[0]->tileset, cartridge.tilesets->at("tiles"));
    first.tilemaps[0]->set(2, 0, 11);
    first.named_tilemaps.at("collision")->empty(1, 0);
    EXPECT_EQ(described(LevelMapCache::read(cartridge.rom, "level")), expected);
    EXPECT_EQ(LevelMapCache::parses(), before + 1);
}

// Other bytes under the name, another tile set or another map name are read
// anew; so is a map whose reading wrote a trace line, which each read writes
// again, and one the reader refuses, which each read raises.
TEST(LevelMapCache, ReadsAnewWhatItHasNotKept) {
    Cartridge cartridge;
    // Each read here parses its map.
    std::uint64_t parses = LevelMapCache::parses();
    const auto parsedAnew = [&parses] {
        const bool parsed = LevelMapCache::parses() == parses + 1;
        parses = LevelMapCache::parses();
        return parsed;
    };
    cartridge.put("level", level(4));
    LevelMapCache::read(cartridge.rom, "level");
    EXPECT_TRUE(parsedAnew());
    cartridge.put("level", level(3));
    EXPECT_EQ(LevelMapCache::read(cartridge.rom, "level").tilemaps[0]->get(0, 1)->index, 2);
    EXPECT_TRUE(parsedAnew());
    (*cartridge.tilesets)["tiles"] = test::tiled::tiles(3);
    EXPECT_THROW(LevelMapCache::read(cartridge.rom, "level"), morv::Error);
    EXPECT_TRUE(parsedAnew());
    (*cartridge.tilesets)["tiles"] = test::tiled::tiles();
    EXPECT_EQ(LevelMapCache::read(cartridge.rom, "level").tilemaps[0]->tileset,
              cartridge.tilesets->at("tiles"));
    EXPECT_TRUE(parsedAnew());
    cartridge.put("other", level(3));
    LevelMapCache::read(cartridge.rom, "other");
    EXPECT_TRUE(parsedAnew()) << "another name";

    cartridge.put("odd", test::tiled::withObjects({object("Tree", 0, 0)}));
    for (int i = 0; i < 2; ++i) {
        const test::TraceCapture traces;
        LevelMapCache::read(cartridge.rom, "odd");
        EXPECT_EQ(traces.lines(),
                  (std::vector<std::string>{"src/GameMain:129: Unknown object: Tree"}));
        EXPECT_TRUE(parsedAnew());
    }
    cartridge.put("broken", "{");
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(LevelMapCache::read(cartridge.rom, "broken"), morv::Error);
        EXPECT_TRUE(parsedAnew());
    }
    EXPECT_THROW(LevelMapCache::read(cartridge.rom, "missing"), morv::Error);
    EXPECT_TRUE(parsedAnew());
}

// No more than MAX_KEPT maps are kept; each read of any of them still gives
// that map.
// "m" and the number (appended: no false -Wstringop-overflow from GCC 12).
std::string mapNamed(int i) {
    std::string name = "m";
    name.append(std::to_string(i));
    return name;
}

TEST(LevelMapCache, KeepsAFewMaps) {
    Cartridge cartridge;
    const int kept = static_cast<int>(LevelMapCache::MAX_KEPT);
    const int maps = kept + 2;
    for (int i = 0; i < maps; ++i) {
        cartridge.put(mapNamed(i), level(static_cast<std::uint32_t>(i + 1)));
    }
    // Whether reading map i parsed it; every read still gives that map.
    const auto parsed = [&cartridge](int i) {
        const std::uint64_t before = LevelMapCache::parses();
        const LevelMap map = LevelMapCache::read(cartridge.rom, mapNamed(i));
        EXPECT_EQ(map.tilemaps[0]->get(0, 1)->index, i) << i;
        return LevelMapCache::parses() != before;
    };
    for (int i = 0; i < kept; ++i) {
        EXPECT_TRUE(parsed(i)) << i;
    }
    for (int i = 0; i < kept; ++i) {
        EXPECT_FALSE(parsed(i)) << "kept: " << i;
    }
    // A new map makes way by dropping the least recently read, map 0.
    EXPECT_TRUE(parsed(kept));
    for (int i = 1; i <= kept; ++i) {
        EXPECT_FALSE(parsed(i)) << "still kept: " << i;
    }
    EXPECT_TRUE(parsed(0)) << "dropped";
    EXPECT_TRUE(parsed(kept + 1));
    EXPECT_TRUE(parsed(2)) << "dropped for it";
}

} // namespace
