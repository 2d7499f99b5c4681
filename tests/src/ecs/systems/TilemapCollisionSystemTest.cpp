#include "src/ecs/systems/TilemapCollisionSystem.h"

#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/TilemapCollision.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::TilemapCollisionSystem;
using small_engine::install;
using small_engine::spawn;

// 8 x 5 cells, 64 x 40 pixels, with a wall of two cells at x 24..40, y 16..24.
std::shared_ptr<morv::Tilemap> smallMap() {
    return small_engine::layer({
        "........",
        "........",
        "...##...",
        "........",
        "........",
    });
}

struct Mover {
    std::shared_ptr<Pos> pos;
    std::shared_ptr<Direction> dir;
};

Mover mover(ecs::Engine& engine, double x, double y, double dx, double dy, double speed) {
    Mover m{std::make_shared<Pos>(x, y), std::make_shared<Direction>(dx, dy)};
    spawn(engine,
          {std::make_shared<TilemapCollision>(4), m.pos, m.dir, std::make_shared<Speed>(speed)});
    return m;
}

// One frame of 0.125 s. At speed 8 a step is 1 pixel along the direction
// scaled to length 1, at 8 x sqrt 2 a diagonal step is (1, 1).
TEST(TilemapCollisionSystemTest, MovesSlidesAndStopsAtWallsAndEdges) {
    const double diagonal = 8 * std::numbers::sqrt2;
    struct Row {
        std::string move;
        double x, y, dx, dy, speed;
        double toX, toY;
    };
    const std::vector<Row> rows = {
        {"open floor", 12, 12, 1, 0, 8, 13, 12},
        {"a long direction is scaled to length 1", 12, 12, 3, 4, 40, 15, 16},
        {"into the wall's left face: held", 20, 20, 1, 0, 8, 20, 20},
        {"up to touching the wall: no push", 19, 20, 1, 0, 8, 20, 20},
        {"along the wall's left face", 20, 20, 1, 1, diagonal, 20, 21},
        {"along the wall's underside", 30, 28, 1, -1, diagonal, 31, 28},
        {"into the map's top-left corner", 4.5, 4.5, -1, -1, diagonal, 4, 4},
        {"left edge", 4, 20, -1, 0, 8, 4, 20},
        {"right edge", 60, 20, 1, 0, 8, 60, 20},
        {"top edge", 52, 4, 0, -1, 8, 52, 4},
        {"bottom edge", 52, 36, 0, 1, 8, 52, 36},
        {"standing still, partly in the wall: pushed out", 22, 20, 0, 0, 8, 20, 20},
    };
    for (const Row& row : rows) {
        ecs::Engine engine;
        install<TilemapCollisionSystem>(engine, smallMap());
        const Mover m = mover(engine, row.x, row.y, row.dx, row.dy, row.speed);
        engine.update(0.125);
        EXPECT_NEAR(m.pos->x, row.toX, 1e-9) << row.move;
        EXPECT_NEAR(m.pos->y, row.toY, 1e-9) << row.move;
        ASSERT_TRUE(m.pos->prev.has_value()) << row.move;
        EXPECT_EQ(m.pos->prev->x, row.x) << row.move;
        EXPECT_EQ(m.pos->prev->y, row.y) << row.move;
        // The direction itself is not normalised.
        EXPECT_EQ(m.dir->dx, row.dx) << row.move;
        EXPECT_EQ(m.dir->dy, row.dy) << row.move;
    }
}

// Walking on for many frames, the body never leaves the map on any side.
TEST(TilemapCollisionSystemTest, NothingLeavesTheMap) {
    for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{
             {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1, 1}, {-1, 1}}) {
        ecs::Engine engine;
        install<TilemapCollisionSystem>(engine, small_engine::layer({"....", "....", "...."}));
        const Mover m = mover(engine, 16, 12, dx, dy, 50);
        for (int frame = 0; frame < 60; ++frame) {
            engine.update(1.0 / 30);
        }
        EXPECT_GE(m.pos->x, 4 - 1e-9);
        EXPECT_LE(m.pos->x, 28 + 1e-9);
        EXPECT_GE(m.pos->y, 4 - 1e-9);
        EXPECT_LE(m.pos->y, 20 + 1e-9);
    }
}

// A cell emptied between frames (a gate opening) stops blocking in the next
// call; any cell object counts as solid.
TEST(TilemapCollisionSystemTest, ChangedCellsCountFromTheNextCall) {
    auto map = smallMap();
    ecs::Engine engine;
    install<TilemapCollisionSystem>(engine, map);
    const Mover m = mover(engine, 20, 20, 1, 0, 8);
    engine.update(0.125);
    EXPECT_EQ(m.pos->x, 20);
    map->place(3, 2, nullptr);
    engine.update(0.125);
    EXPECT_EQ(m.pos->x, 21);
}

// A level without a collision layer has no walls: members move unhindered.
TEST(TilemapCollisionSystemTest, WithoutATileMapNothingIsSolid) {
    ecs::Engine engine;
    install<TilemapCollisionSystem>(engine, nullptr);
    const Mover m = mover(engine, -100, 5, 0, -2, 8);
    engine.update(0.5);
    EXPECT_EQ(m.pos->x, -100);
    EXPECT_EQ(m.pos->y, 1);
    EXPECT_EQ(m.pos->prev->y, 5);
}

// Far outside the integer range of cells the block round the position is all
// outside the map, hence solid, and the arithmetic stays defined.
TEST(TilemapCollisionSystemTest, PositionsFarOutsideStayDefined) {
    for (const double x : {1e300, -1e300, std::nan("")}) {
        ecs::Engine engine;
        install<TilemapCollisionSystem>(engine, smallMap());
        const Mover m = mover(engine, x, 20, 1, 0, 8);
        EXPECT_NO_THROW(engine.update(0.125));
        EXPECT_TRUE(m.pos->prev.has_value());
    }
}

} // namespace
