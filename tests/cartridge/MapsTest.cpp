// The two level maps as the level builder reads them from the cartridge:
// layer names, order and sizes, the tiles they may hold, their objects, and
// that every spawn point can reach the exit once the gates are open; and the
// map files as Tiled writes them, for what the level does not read.

#include "cartridge/CartridgeImage.h"
#include "morv/Rom.h"
#include "morv/Tilemap.h"
#include "morv/rom/RomFlash.h"
#include "morv/tools/Base64.h"
#include "src/tiled/LevelMap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Type = MapObject::Type;

const std::filesystem::path MAPS = std::filesystem::path(SKARNEL_CARTRIDGE_DIR) / "maps";

constexpr int TILE = 8;
// Map gids count from 1 over the one tile set, so the tile with index 19 is written as gid 20 in
// the files.
constexpr int32_t COLLISION_TILE = 19; // gid 20
// Tiles 9 to 12, the closed gate's top-left, top-right, bottom-left and bottom-right.
constexpr int32_t CLOSED_GATE_TILES[2][2] = {{9, 10}, {11, 12}};
// An archer shoots units level with it or below it within this distance.
constexpr double ARCHER_REACH = 75;
// A unit's body is a circle of this radius on the ground.
constexpr double BODY_RADIUS = 4;
// A gate without the property "health".
constexpr double DEFAULT_GATE_HEALTH = 100;

// One row per level: the map's size in tiles, the "next" property, how many objects of each type
// it holds, and the health every gate must carry.
struct Expected {
    std::string name;
    int width;
    int height;
    std::string next;
    std::map<Type, int> objects;
    double gateHealth;
};

// Object counts are compared as a whole map, so any extra or missing type fails; intro's gates
// carry a health of 30, while battle's rely on the default.
const Expected MAPS_EXPECTED[] = {
    {"intro",
     32,
     80,
     "battle",
     {{Type::END, 1}, {Type::GATE, 2}, {Type::ARCHER, 2}, {Type::SPAWN, 1}},
     30},
    {"battle",
     32,
     60,
     "",
     {{Type::ARCHER, 36},
      {Type::GATE, 11},
      {Type::KNIGHT_SPAWN, 6},
      {Type::SPAWN, 4},
      {Type::END, 1}},
     DEFAULT_GATE_HEALTH},
};

// Decoded once and shared by all parameterised tests, like the other cartridge test files.
const morv::Rom& cartridge() {
    static const std::shared_ptr<morv::Rom> rom =
        morv::rom::RomFlash::fromBytes(morv::tools::Base64::decode(cartridge::imageBase64()), true);
    return *rom;
}

// Reads the Tiled file itself, not the packed copy; parse raises if the file is missing or is not
// JSON.
nlohmann::json sourceFile(const std::string& name) {
    std::ifstream in(MAPS / (name + ".tmj"));
    return nlohmann::json::parse(in);
}

using Cell = std::pair<int, int>; // column, row

class MapsTest : public ::testing::TestWithParam<Expected> {
protected:
    // Each test builds its LevelMap afresh from the shared Rom, so no test sees another's changes.
    void SetUp() override { map = LevelMap::read(cartridge(), GetParam().name); }

    const morv::Tilemap& tiles(const char* name) const { return *map.named_tilemaps.at(name); }

    std::vector<const MapObject*> objects(Type type) const {
        std::vector<const MapObject*> out;
        for (const MapObject& o : map.objects) {
            if (o.type == type) {
                out.push_back(&o);
            }
        }
        return out;
    }

    static Cell cellOf(double x, double y) {
        // floor rather than a cast keeps negative coordinates outside the map: x = -3 gives
        // floor(-0.375) = -1, column -1, where truncation would give column 0.
        return {static_cast<int>(std::floor(x / TILE)), static_cast<int>(std::floor(y / TILE))};
    }
    static Cell centreCell(const MapObject& o) { return cellOf(o.centre.x, o.centre.y); }

    // Walls are the non-empty cells of "collision" and everything outside the map.
    bool solid(Cell c, const std::set<Cell>& opened = {}) const {
        const morv::Tilemap& collision = tiles("collision");
        // Treating everything off the map as wall is what keeps the search in reachable() inside
        // the map.
        if (!collision.inBounds(c.first, c.second)) {
            return true;
        }
        // A collision cell listed in opened counts as open; that is how gates are passed through.
        return collision.get(c.first, c.second) != nullptr && !opened.contains(c);
    }

    std::set<Cell> gateCells() const {
        std::set<Cell> cells;
        for (const MapObject* gate : objects(Type::GATE)) {
            for (int dx = 0; dx < 2; ++dx) {
                for (int dy = 0; dy < 2; ++dy) {
                    // A gate covers the 2 by 2 block of cells whose top-left is its tile (tx, ty).
                    cells.insert({gate->tx + dx, gate->ty + dy});
                }
            }
        }
        return cells;
    }

    // The distance from (x, y) to the nearest wall cell, walls out to `reach` cells.
    double distanceToWall(double x, double y, int reach = 2) const {
        const Cell c = cellOf(x, y);
        double best = 1e9;
        for (int i = c.first - reach; i <= c.first + reach; ++i) {
            for (int j = c.second - reach; j <= c.second + reach; ++j) {
                if (!solid({i, j})) {
                    continue;
                }
                const double dx = std::max({i * TILE - x, 0.0, x - (i + 1) * TILE});
                const double dy = std::max({j * TILE - y, 0.0, y - (j + 1) * TILE});
                best = std::min(best, std::hypot(dx, dy));
            }
        }
        return best;
    }

    // Every open cell reachable from `start` through open cells, the gates opened.
    std::set<Cell> reachable(Cell start) const {
        // A four-neighbour flood fill. start counts as reached even when it is solid, and
        // seen.insert's flag keeps each cell from being queued twice.
        const std::set<Cell> opened = gateCells();
        std::set<Cell> seen{start};
        std::deque<Cell> queue{start};
        while (!queue.empty()) {
            const Cell c = queue.front();
            queue.pop_front();
            for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
                const Cell n{c.first + d.first, c.second + d.second};
                if (!solid(n, opened) && seen.insert(n).second) {
                    queue.push_back(n);
                }
            }
        }
        return seen;
    }

    // Every cell of the layer, row by row: its tile, or -1 when empty.
    static std::vector<int32_t> cells(const morv::Tilemap& layer) {
        std::vector<int32_t> out;
        for (int row = 0; row < layer.vTiles(); ++row) {
            for (int column = 0; column < layer.hTiles(); ++column) {
                // Columns run inside rows, so the vector is row-major, matching the layer's
                // layout.
                const morv::TileCellPtr cell = layer.get(column, row);
                out.push_back(cell ? cell->index : -1);
            }
        }
        return out;
    }

    LevelMap map;
};

// What the level does not read, as Tiled wrote it and the level relies on.
TEST_P(MapsTest, TheFileIsAnOrthogonalFiniteMapOfEightPixelTilesInBase64OverTheOneTileSet) {
    const Expected& e = GetParam();
    const nlohmann::json file = sourceFile(e.name);
    EXPECT_EQ(file["orientation"], "orthogonal");
    EXPECT_EQ(file["infinite"], false);
    EXPECT_EQ(file["width"], e.width);
    EXPECT_EQ(file["height"], e.height);
    EXPECT_EQ(file["tilewidth"], TILE);
    EXPECT_EQ(file["tileheight"], TILE);
    ASSERT_EQ(file["tilesets"].size(), 1u);
    // firstgid must be 1 because the level reads gid g as tile g - 1.
    EXPECT_EQ(file["tilesets"][0]["firstgid"], 1);
    EXPECT_EQ(file["tilesets"][0]["source"], "../tiles.tsj");
    // The "source" path is relative to the map's own directory, so it is resolved from MAPS.
    EXPECT_TRUE(std::filesystem::is_regular_file(MAPS / "../tiles.tsj"));
    // The whole property list is compared, so the map must carry exactly one property, "next",
    // which is empty for the last level.
    EXPECT_EQ(file["properties"],
              nlohmann::json::parse(R"([{"name": "next", "type": "string", "value": ")" + e.next +
                                    R"("}])"));
    for (const nlohmann::json& layer : file["layers"]) {
        if (layer["type"] == "tilelayer") {
            EXPECT_EQ(layer["encoding"], "base64") << layer["name"];
            // Only uncompressed base64 is accepted here; any "compression" key fails.
            EXPECT_FALSE(layer.contains("compression")) << layer["name"];
        }
    }
}

TEST_P(MapsTest, NamesTheNextMap) {
    EXPECT_EQ(map.next, GetParam().next);
}

TEST_P(MapsTest, DrawsFourTileLayersOfTheMapsSizeAndHasCollision) {
    std::vector<std::string> drawn;
    for (const auto& layer : map.tilemaps) {
        // A layer without a name shows as "?" so the mismatch is visible.
        drawn.push_back(layer->name.value_or("?"));
    }
    // This is the drawing order; collision must not be drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"ground", "props_under", "units", "over"}));
    std::vector<std::string> named;
    // Named layers include collision and come back in alphabetical order; each must span the whole
    // map without wrapping, for example 80 rows and 640 pixels for intro.
    for (const auto& [name, layer] : map.named_tilemaps) {
        named.push_back(name);
        EXPECT_EQ(layer->hTiles(), GetParam().width) << name;
        EXPECT_EQ(layer->vTiles(), GetParam().height) << name;
        EXPECT_EQ(layer->pixelHeight(), GetParam().height * TILE) << name;
        EXPECT_FALSE(layer->wrapX || layer->wrapY) << name;
    }
    EXPECT_EQ(named,
              (std::vector<std::string>{"collision", "ground", "over", "props_under", "units"}));
}

TEST_P(MapsTest, HoldsUnitsNothingAndCollisionOnlyTheMarker) {
    const std::vector<int32_t> units = cells(tiles("units"));
    // The units layer must start empty in every cell.
    EXPECT_TRUE(std::all_of(units.begin(), units.end(), [](int32_t t) { return t == -1; }));
    const std::vector<int32_t> collision = cells(tiles("collision"));
    EXPECT_TRUE(std::all_of(collision.begin(), collision.end(),
                            [](int32_t t) { return t == -1 || t == COLLISION_TILE; }));
    // Collision may hold only tile 19 and must hold it at least once, so no map is left without
    // walls.
    EXPECT_TRUE(std::any_of(collision.begin(), collision.end(),
                            [](int32_t t) { return t == COLLISION_TILE; }));
    const std::vector<int32_t> ground = cells(tiles("ground"));
    EXPECT_TRUE(std::all_of(ground.begin(), ground.end(), [](int32_t t) { return t != -1; }))
        << "every cell has ground";
}

TEST_P(MapsTest, HasTheObjectsTheGameWasBalancedFor) {
    std::map<Type, int> counts;
    for (const MapObject& o : map.objects) {
        ++counts[o.type];
    }
    EXPECT_EQ(counts, GetParam().objects);
    const auto ends = objects(Type::END);
    ASSERT_EQ(ends.size(), 1u);
    // The exit zone is the 256 by 40 box at the origin in both maps.
    EXPECT_EQ(ends[0]->x, 0);
    EXPECT_EQ(ends[0]->y, 0);
    EXPECT_EQ(ends[0]->width, 256);
    EXPECT_EQ(ends[0]->height, 40);
    // Each SPAWN object must yield exactly one spawn point.
    EXPECT_EQ(map.spawn_points.size(), objects(Type::SPAWN).size());
}

TEST_P(MapsTest, GatesSitOnTheGridInsideTheMapClosedAndSolidAndMetFromBelow) {
    const morv::Tilemap& props = tiles("props_under");
    for (const MapObject* gate : objects(Type::GATE)) {
        SCOPED_TRACE("gate at " + std::to_string(gate->x) + ", " + std::to_string(gate->y));
        EXPECT_EQ(std::fmod(gate->x, TILE), 0);
        EXPECT_EQ(std::fmod(gate->y, TILE), 0);
        // The gate's tile coordinates must agree with its pixel position divided by 8.
        EXPECT_EQ(Cell(gate->tx, gate->ty), cellOf(gate->x, gate->y));
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                const morv::TileCellPtr cell = props.get(gate->tx + dx, gate->ty + dy);
                ASSERT_NE(cell, nullptr);
                // CLOSED_GATE_TILES is indexed row first, hence [dy][dx].
                EXPECT_EQ(cell->index, CLOSED_GATE_TILES[dy][dx]);
                EXPECT_TRUE(solid({gate->tx + dx, gate->ty + dy}));
            }
            // The row just below the gate, ty + 2, must be open under both of its columns.
            EXPECT_FALSE(solid({gate->tx + dx, gate->ty + 2})) << "a ram reaches it from below";
        }
        EXPECT_EQ(gate->health, GetParam().gateHealth);
    }
}

TEST_P(MapsTest, SpawnPointsLieNearTheBottomClearOfWalls) {
    const double pixelHeight = GetParam().height * TILE;
    for (const morv::geom::Vec& spawn : map.spawn_points) {
        SCOPED_TRACE("spawn at " + std::to_string(spawn.x) + ", " + std::to_string(spawn.y));
        // Spawns must lie in the lowest quarter of the map: for intro's 640 pixels, y of at least
        // 480.
        EXPECT_GE(spawn.y, pixelHeight * 0.75);
        EXPECT_GE(distanceToWall(spawn.x, spawn.y), BODY_RADIUS);
    }
}

TEST_P(MapsTest, KnightSpawnersStandOnOpenFloor) {
    for (const MapObject* knight : objects(Type::KNIGHT_SPAWN)) {
        SCOPED_TRACE("knight spawner at " + std::to_string(knight->centre.x) + ", " +
                     std::to_string(knight->centre.y));
        // Measured at the spawner's centre, like the spawn points.
        EXPECT_GE(distanceToWall(knight->centre.x, knight->centre.y), BODY_RADIUS);
    }
}

TEST_P(MapsTest, EverySpawnReachesTheLeftHalfOfTheTopStripOnceTheGatesAreOpen) {
    // The exit zone's box is centred on its corner (0, 0): only the top 20 pixel
    // rows of the map's left half end the level.
    for (const morv::geom::Vec& spawn : map.spawn_points) {
        const std::set<Cell> cells = reachable(cellOf(spawn.x, spawn.y));
        // A cell exits when its centre is inside the zone: centres at x < 128 and y < 20 mean
        // columns 0 to 15 and rows 0 to 1. Row 2's centre sits at y 20, which is outside.
        const bool exits = std::any_of(cells.begin(), cells.end(), [](Cell c) {
            return (c.first + 0.5) * TILE < 128 && (c.second + 0.5) * TILE < 20;
        });
        EXPECT_TRUE(exits) << "spawn at " << spawn.x << ", " << spawn.y;
    }
}

TEST_P(MapsTest, EveryArcherAndKnightGuardsFloorTheUnitsCanReach) {
    // The union of every spawn's flood fill, gates opened, is the floor units can stand on.
    std::set<Cell> floor;
    for (const morv::geom::Vec& spawn : map.spawn_points) {
        const std::set<Cell> cells = reachable(cellOf(spawn.x, spawn.y));
        floor.insert(cells.begin(), cells.end());
    }
    for (const MapObject* archer : objects(Type::ARCHER)) {
        const double ax = archer->centre.x;
        const double ay = archer->centre.y;
        const bool covers = std::any_of(floor.begin(), floor.end(), [&](Cell c) {
            const double x = (c.first + 0.5) * TILE;
            const double y = (c.second + 0.5) * TILE;
            // y grows downward, so y >= ay keeps cells level with the archer or below it;
            // distances are measured between cell centres.
            return y >= ay && std::hypot(x - ax, y - ay) <= ARCHER_REACH;
        });
        EXPECT_TRUE(covers) << "archer at " << ax << ", " << ay;
    }
    for (const MapObject* knight : objects(Type::KNIGHT_SPAWN)) {
        // Only the cell holding the spawner's centre must be reachable.
        EXPECT_TRUE(floor.contains(centreCell(*knight)))
            << "knight spawner at " << knight->x << ", " << knight->y;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MapsTest, ::testing::ValuesIn(MAPS_EXPECTED),
                         [](const auto& info) { return info.param.name; });

} // namespace
