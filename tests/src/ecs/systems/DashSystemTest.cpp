#include "src/ecs/systems/DashSystem.h"

#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Speed.h"
#include "src/shared/StepClock.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;
using ecs::systems::DashSystem;
using small_engine::install;
using small_engine::spawn;

class DashSystemTest : public ::testing::Test {
protected:
    ecs::Engine engine;
    std::shared_ptr<DashSystem> system = install<DashSystem>(engine);
    std::shared_ptr<Direction> dir = std::make_shared<Direction>(1, 0);
    std::shared_ptr<Speed> speed = std::make_shared<Speed>(50);
};

// The heading the dash was built with holds in every frame that finds time
// left, however little; the first frame without time puts the speed back and
// removes the dash, leaving the direction as it is.
TEST_F(DashSystemTest, HoldsTheHeadingWhileTimeIsLeftThenRestoresTheSpeed) {
    auto dash = std::make_shared<Dash>(dir, speed, 250, 0.3);
    auto unit = spawn(engine, {dir, speed, dash});
    EXPECT_EQ(speed->value, 250);
    const auto steer = [&](double dx, double dy) {
        dir->dx = dx;
        dir->dy = dy;
    };
    steer(0, 1);
    engine.update(0.2);
    EXPECT_EQ(dir->dx, 1);
    EXPECT_EQ(dir->dy, 0);
    steer(-1, 0);
    engine.update(0.0999999); // 0.1000001 left: still dashing
    EXPECT_EQ(dir->dx, 1);
    steer(0, -1);
    engine.update(0.2); // 0.0000001 left
    EXPECT_EQ(dir->dx, 1);
    EXPECT_EQ(dir->dy, 0);
    EXPECT_TRUE(unit->has<Dash>());
    EXPECT_EQ(speed->value, 250);
    steer(0, -1);
    engine.update(0.1);
    EXPECT_EQ(dir->dx, 0);
    EXPECT_EQ(dir->dy, -1);
    EXPECT_EQ(speed->value, 50);
    EXPECT_FALSE(unit->has<Dash>());
}

// Steps of 1/60 s leave rounding leftovers of a dash of whole steps (nine
// of 0.15 s leave about 2e-17 s): such a dash holds for exactly its steps.
TEST_F(DashSystemTest, ADashOfWholeStepsHoldsForExactlyThoseSteps) {
    for (const int steps : {1, 3, 6, 9, 18}) {
        ecs::Engine level;
        install<DashSystem>(level);
        auto heading = std::make_shared<Direction>(1, 0);
        auto dash =
            std::make_shared<Dash>(heading, std::make_shared<Speed>(50), 250, steps * 0.15 / 9);
        auto unit = spawn(level, {heading, dash->spd, dash});
        int held = 0;
        for (; unit->has<Dash>() && held < 100; ++held) {
            level.update(StepClock::STEP);
        }
        EXPECT_EQ(held - 1, steps) << dash->total_time;
    }
}

TEST_F(DashSystemTest, DashOfNoTimeEndsInItsFirstFrame) {
    auto dash = std::make_shared<Dash>(dir, speed, 250, 0);
    auto unit = spawn(engine, {dir, speed, dash});
    dir->dx = 0;
    engine.update(0.1);
    EXPECT_EQ(dir->dx, 0);
    EXPECT_EQ(speed->value, 50);
    EXPECT_FALSE(unit->has<Dash>());
}

} // namespace
