// The two level maps as the level builder reads them: layer names, order and
// sizes, the tiles they may hold, their objects, and that every spawn point
// can reach the exit once the gates are open.

#include "tools/maprender/TiledMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using maprender::TiledLayer;
using maprender::TiledMap;
using maprender::TiledObject;

const std::filesystem::path MAPS = std::filesystem::path(SKARNEL_CARTRIDGE_DIR) / "maps";

constexpr int TILE = 8;
constexpr uint32_t COLLISION_GID = 20; // tile 19
constexpr uint32_t LAST_GID = 29;      // 29 tiles from gid 1
// Tiles 9 to 12, the closed gate's top-left, top-right, bottom-left and bottom-right.
constexpr uint32_t CLOSED_GATE_GIDS[2][2] = {{10, 11}, {12, 13}};
// An archer shoots units level with it or below it within this distance.
constexpr double ARCHER_REACH = 75;
// A unit's body is a circle of this radius on the ground.
constexpr double BODY_RADIUS = 4;

struct Expected {
    std::string file;
    int width;
    int height;
    std::string next;
    std::map<std::string, int> objects;
    std::optional<int> gateHealth;
};

const Expected MAPS_EXPECTED[] = {
    {"intro.tmj", 32, 80, "battle", {{"End", 1}, {"Gate", 2}, {"Archer", 2}, {"Spawn", 1}}, 30},
    {"battle.tmj",
     32,
     60,
     "",
     {{"Archer", 36}, {"Gate", 11}, {"KnightSpawn", 6}, {"Spawn", 4}, {"End", 1}},
     std::nullopt},
};

using Cell = std::pair<int, int>; // column, row

class MapsTest : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override { map = TiledMap::read(MAPS / GetParam().file); }

    const TiledLayer& tiles(const char* name) const {
        const TiledLayer* layer = map.layer(name);
        EXPECT_NE(layer, nullptr) << name;
        return layer != nullptr ? *layer : map.layers.front();
    }

    std::vector<const TiledObject*> objects(const std::string& type) const {
        std::vector<const TiledObject*> out;
        for (const TiledLayer& layer : map.layers) {
            for (const TiledObject& o : layer.objects) {
                if (o.type == type) {
                    out.push_back(&o);
                }
            }
        }
        return out;
    }

    static Cell cellOf(double x, double y) {
        return {static_cast<int>(std::floor(x / TILE)), static_cast<int>(std::floor(y / TILE))};
    }
    static Cell centreCell(const TiledObject& o) {
        return cellOf(o.x + o.width * 0.5, o.y + o.height * 0.5);
    }

    // Walls are the non-empty cells of "collision" and everything outside the map.
    bool solid(Cell c, const std::set<Cell>& opened = {}) const {
        const TiledLayer& collision = tiles("collision");
        if (c.first < 0 || c.second < 0 || c.first >= collision.width ||
            c.second >= collision.height) {
            return true;
        }
        return collision.gid(c.first, c.second) != 0 && !opened.contains(c);
    }

    std::set<Cell> gateCells() const {
        std::set<Cell> cells;
        for (const TiledObject* gate : objects("Gate")) {
            const Cell c = cellOf(gate->x, gate->y);
            for (int dx = 0; dx < 2; ++dx) {
                for (int dy = 0; dy < 2; ++dy) {
                    cells.insert({c.first + dx, c.second + dy});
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

    TiledMap map;
};

TEST_P(MapsTest, IsAnOrthogonalFiniteMapOfEightPixelTilesOverTheOneTileSet) {
    const Expected& e = GetParam();
    EXPECT_EQ(map.orientation, "orthogonal");
    EXPECT_FALSE(map.infinite);
    EXPECT_EQ(map.width, e.width);
    EXPECT_EQ(map.height, e.height);
    EXPECT_EQ(map.tileWidth, TILE);
    EXPECT_EQ(map.tileHeight, TILE);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].firstgid, 1u);
    EXPECT_EQ(map.tilesets[0].source, "../tiles.tsj");
    EXPECT_TRUE(std::filesystem::is_regular_file(MAPS / map.tilesets[0].source));
    ASSERT_NE(map.property("next"), nullptr);
    EXPECT_EQ(map.property("next")->type, "string");
    EXPECT_EQ(map.property("next")->value, e.next);
}

TEST_P(MapsTest, HasFiveTileLayersOfTheMapsSizeThenOneObjectGroup) {
    ASSERT_EQ(map.layers.size(), 6u);
    const char* order[] = {"ground", "props_under", "units", "over", "collision"};
    for (size_t i = 0; i < 5; ++i) {
        const TiledLayer& layer = map.layers[i];
        EXPECT_EQ(layer.name, order[i]);
        EXPECT_EQ(layer.type, "tilelayer") << layer.name;
        EXPECT_EQ(layer.width, GetParam().width) << layer.name;
        EXPECT_EQ(layer.height, GetParam().height) << layer.name;
        EXPECT_EQ(layer.encoding, "base64") << layer.name;
        EXPECT_EQ(layer.compression, "") << layer.name;
    }
    EXPECT_EQ(map.layers[5].type, "objectgroup");
}

TEST_P(MapsTest, HoldsOnlyTilesOfTheSetUnitsNothingAndCollisionOnlyTheMarker) {
    for (const TiledLayer& layer : map.layers) {
        for (uint32_t gid : layer.gids) {
            ASSERT_LE(gid, LAST_GID) << layer.name;
        }
    }
    const std::vector<uint32_t>& units = tiles("units").gids;
    EXPECT_TRUE(std::all_of(units.begin(), units.end(), [](uint32_t g) { return g == 0; }));
    const std::vector<uint32_t>& collision = tiles("collision").gids;
    EXPECT_TRUE(std::all_of(collision.begin(), collision.end(),
                            [](uint32_t g) { return g == 0 || g == COLLISION_GID; }));
    EXPECT_TRUE(std::any_of(collision.begin(), collision.end(),
                            [](uint32_t g) { return g == COLLISION_GID; }));
    const std::vector<uint32_t>& ground = tiles("ground").gids;
    EXPECT_TRUE(std::all_of(ground.begin(), ground.end(), [](uint32_t g) { return g != 0; }))
        << "every cell has ground";
}

TEST_P(MapsTest, HasTheObjectsTheGameWasBalancedFor) {
    std::map<std::string, int> counts;
    for (const TiledLayer& layer : map.layers) {
        for (const TiledObject& o : layer.objects) {
            ++counts[o.type];
        }
    }
    EXPECT_EQ(counts, GetParam().objects);
    const auto ends = objects("End");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->x, 0);
    EXPECT_EQ(ends[0]->y, 0);
    EXPECT_EQ(ends[0]->width, 256);
    EXPECT_EQ(ends[0]->height, 40);
}

TEST_P(MapsTest, GatesSitOnTheGridInsideTheMapClosedAndSolidAndMetFromBelow) {
    const TiledLayer& props = tiles("props_under");
    for (const TiledObject* gate : objects("Gate")) {
        SCOPED_TRACE("gate at " + std::to_string(gate->x) + ", " + std::to_string(gate->y));
        EXPECT_EQ(std::fmod(gate->x, TILE), 0);
        EXPECT_EQ(std::fmod(gate->y, TILE), 0);
        const auto [tx, ty] = cellOf(gate->x, gate->y);
        ASSERT_GE(tx, 0);
        ASSERT_GE(ty, 0);
        ASSERT_LT(tx, map.width - 1) << "never in the last column";
        ASSERT_LT(ty, map.height - 1) << "never in the last row";
        for (int dx = 0; dx < 2; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                EXPECT_EQ(props.gid(tx + dx, ty + dy), CLOSED_GATE_GIDS[dy][dx]);
                EXPECT_TRUE(solid({tx + dx, ty + dy}));
            }
            EXPECT_FALSE(solid({tx + dx, ty + 2})) << "a ram reaches it from below";
        }
        const auto* health = gate->property("health");
        if (GetParam().gateHealth) {
            ASSERT_NE(health, nullptr);
            EXPECT_EQ(health->value, *GetParam().gateHealth);
        } else {
            EXPECT_EQ(health, nullptr);
        }
    }
}

TEST_P(MapsTest, SpawnPointsLieNearTheBottomClearOfWalls) {
    const double pixelHeight = map.height * TILE;
    for (const TiledObject* spawn : objects("Spawn")) {
        const double x = spawn->x + spawn->width * 0.5;
        const double y = spawn->y + spawn->height * 0.5;
        SCOPED_TRACE("spawn at " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_GE(y, pixelHeight * 0.75);
        EXPECT_GE(distanceToWall(x, y), BODY_RADIUS);
    }
}

TEST_P(MapsTest, KnightSpawnersStandOnOpenFloor) {
    for (const TiledObject* knight : objects("KnightSpawn")) {
        const double x = knight->x + knight->width * 0.5;
        const double y = knight->y + knight->height * 0.5;
        SCOPED_TRACE("knight spawner at " + std::to_string(x) + ", " + std::to_string(y));
        EXPECT_GE(distanceToWall(x, y), BODY_RADIUS);
    }
}

TEST_P(MapsTest, EverySpawnReachesTheLeftHalfOfTheTopStripOnceTheGatesAreOpen) {
    // The exit zone's box is centred on its corner (0, 0): only the top 20 pixel
    // rows of the map's left half end the level.
    for (const TiledObject* spawn : objects("Spawn")) {
        const std::set<Cell> cells = reachable(centreCell(*spawn));
        const bool exits = std::any_of(cells.begin(), cells.end(), [](Cell c) {
            return (c.first + 0.5) * TILE < 128 && (c.second + 0.5) * TILE < 20;
        });
        EXPECT_TRUE(exits) << "spawn at " << spawn->x << ", " << spawn->y;
    }
}

TEST_P(MapsTest, EveryArcherAndKnightGuardsFloorTheUnitsCanReach) {
    std::set<Cell> floor;
    for (const TiledObject* spawn : objects("Spawn")) {
        const std::set<Cell> cells = reachable(centreCell(*spawn));
        floor.insert(cells.begin(), cells.end());
    }
    for (const TiledObject* archer : objects("Archer")) {
        const double ax = archer->x + archer->width * 0.5;
        const double ay = archer->y + archer->height * 0.5;
        const bool covers = std::any_of(floor.begin(), floor.end(), [&](Cell c) {
            const double x = (c.first + 0.5) * TILE;
            const double y = (c.second + 0.5) * TILE;
            return y >= ay && std::hypot(x - ax, y - ay) <= ARCHER_REACH;
        });
        EXPECT_TRUE(covers) << "archer at " << ax << ", " << ay;
    }
    for (const TiledObject* knight : objects("KnightSpawn")) {
        EXPECT_TRUE(floor.contains(centreCell(*knight)))
            << "knight spawner at " << knight->x << ", " << knight->y;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MapsTest, ::testing::ValuesIn(MAPS_EXPECTED),
                         [](const auto& info) {
                             return info.param.file.substr(0, info.param.file.find('.'));
                         });

} // namespace
