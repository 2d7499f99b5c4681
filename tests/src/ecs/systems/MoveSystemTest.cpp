/*
 * Checks MoveSystem by running a small engine over entities that carry Move, Pos, Speed and
 * Direction, then reading back the position and the optional Distance record after each update.
 * The fixture shares one Pos at (10, 20) with every mover it spawns, so a test reads the result
 * straight from `pos`. The cases cover an unnormalised direction, a zero direction, a range used
 * up, which tags the entity with Remove, and holding a StayOnMap body inside a known map.
 */
#include "src/ecs/systems/MoveSystem.h"

#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/StayOnMap.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::MoveSystem;
using small_engine::install;
using small_engine::spawn;

class MoveSystemTest : public ::testing::Test {
protected:
    // Adds the Distance record only when one is given, so a mover without range tracking has no
    // Distance at all; every mover gets the fixture's shared `pos`.
    std::shared_ptr<ecs::Entity> mover(double dx, double dy, double speed,
                                       std::shared_ptr<Distance> distance = nullptr) {
        small_engine::Components cmps = {std::make_shared<Move>(), pos,
                                         std::make_shared<Speed>(speed),
                                         std::make_shared<Direction>(dx, dy)};
        if (distance) {
            cmps.push_back(distance);
        }
        return spawn(engine, cmps);
    }

    ecs::Engine engine;
    // Declared after `engine`, so the engine exists before the system is installed into it, and
    // before any `mover` call spawns entities.
    std::shared_ptr<MoveSystem> system = install<MoveSystem>(engine);
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(10, 20);
};

// A diagonal is not normalised: (1, 1) at 100 moves 10 on each axis in 0.1 s,
// about 14.1 pixels.
TEST_F(MoveSystemTest, MovesAlongTheDirectionAsItIs) {
    auto distance = std::make_shared<Distance>();
    mover(1, 1, 100, distance);
    engine.update(0.1);
    EXPECT_DOUBLE_EQ(pos->x, 20);
    EXPECT_DOUBLE_EQ(pos->y, 30);
    // The traveled length is Euclidean, not per axis: sqrt(10² + 10²) = sqrt(200).
    EXPECT_DOUBLE_EQ(distance->traveled, std::sqrt(200.0));
    EXPECT_FALSE(distance->max.has_value());
}

TEST_F(MoveSystemTest, StandingStillTravelsNothing) {
    auto distance = std::make_shared<Distance>(3, 50);
    auto e = mover(0, 0, 150, distance);
    engine.update(0.1);
    EXPECT_EQ(pos->x, 10);
    EXPECT_EQ(pos->y, 20);
    // A zero direction adds nothing to `traveled`, which stays at its starting 3, below the max of
    // 50, so no Remove is added.
    EXPECT_EQ(distance->traveled, 3);
    EXPECT_FALSE(e->has<Remove>());
}

// A bullet of range 50 at 150 px/s in frames of 0.125 s covers 18.75 a frame:
// 37.5 after two frames, 56.25 after the third, which tags it.
TEST_F(MoveSystemTest, RangeUsedUpTagsForRemovalInThatFrame) {
    auto distance = std::make_shared<Distance>(0, 50);
    auto bullet = mover(0, -1, 150, distance);
    engine.update(0.125);
    engine.update(0.125);
    EXPECT_FALSE(bullet->has<Remove>());
    engine.update(0.125);
    EXPECT_TRUE(bullet->has<Remove>());
    // The count keeps the whole last step, 3 × 18.75, and is not cut back to the range.
    EXPECT_DOUBLE_EQ(distance->traveled, 56.25);
}

TEST_F(MoveSystemTest, ReachingTheRangeExactlyCounts) {
    auto distance = std::make_shared<Distance>(0, 50);
    auto bullet = mover(1, 0, 100, distance);
    // 100 px/s over 0.5 s gives exactly 50, equal to the max, and that already tags the entity.
    engine.update(0.5);
    EXPECT_EQ(distance->traveled, 50);
    EXPECT_TRUE(bullet->has<Remove>());
}

// Only a mover with StayOnMap is held, and only when the system knows the
// map: its body, half_width and half_height about its position, stays inside.
TEST(MoveSystemOnTheMap, HoldsTheBodyInsideTheMap) {
    struct Row {
        std::string name;
        std::optional<morv::geom::Rect> map;
        bool stays;
        double half_width, half_height;
        double toX, toY;
    };
    // Moving 100 px/s along (1, -1) for one second takes the mover from (30, 20) to (130, -80)
    // unless it is held. Held, x stops at 64 − 6 = 58 and y at 0 + 9 = 9. With a half width of 40,
    // no x fits inside 64 wide, and the body is put at the centre, 32.
    const morv::geom::Rect map(0, 0, 64, 40);
    // From (30, 20), 100 pixels right and 100 up.
    const std::vector<Row> rows{
        {"held at the right and top edges", map, true, 6, 9, 58, 9},
        {"a point body at the edges", map, true, 0, 0, 64, 0},
        {"a body wider than the map: held in the middle", map, true, 40, 9, 32, 9},
        {"without StayOnMap (a shot)", map, false, 6, 9, 130, -80},
        {"without a map", std::nullopt, true, 6, 9, 130, -80},
    };
    for (const Row& row : rows) {
        // A fresh engine for each row, so one row's system, map and entity never reach the next.
        ecs::Engine engine;
        // The map is passed at install time; `std::nullopt` gives a system with no map, which
        // holds nothing.
        install<MoveSystem>(engine, row.map);
        const auto pos = std::make_shared<Pos>(30, 20);
        small_engine::Components cmps = {std::make_shared<Move>(), pos,
                                         std::make_shared<Speed>(100),
                                         std::make_shared<Direction>(1, -1)};
        if (row.stays) {
            cmps.push_back(std::make_shared<StayOnMap>(row.half_width, row.half_height));
        }
        spawn(engine, cmps);
        engine.update(1);
        EXPECT_EQ(pos->x, row.toX) << row.name;
        EXPECT_EQ(pos->y, row.toY) << row.name;
    }
}

} // namespace
