#include "src/ecs/systems/ApproachSystem.h"

#include "src/ecs/components/Approach.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Pos.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace ecs::components;
using ecs::systems::ApproachSystem;
using small_engine::install;
using small_engine::spawn;

class ApproachSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = std::make_shared<ecs::Entity>();
        targetPos = std::make_shared<Pos>(30, 40);
        target->add({targetPos});
        auto approach = std::make_shared<Approach>(target, 10);
        approach->shift = {0, 10};
        spawn(engine, {dir, pos, approach});
    }

    ecs::Engine engine;
    std::shared_ptr<ApproachSystem> system = install<ApproachSystem>(engine);
    std::shared_ptr<ecs::Entity> target;
    std::shared_ptr<Pos> targetPos;
    std::shared_ptr<Direction> dir = std::make_shared<Direction>(0.25, 0.25);
    std::shared_ptr<Pos> pos = std::make_shared<Pos>(0, 10);
};

// The seeker heads for the aim point (target + shift) at unit length, also
// while the target is registered nowhere, and leaves prev alone.
TEST_F(ApproachSystemTest, HeadsForTheAimPointAtUnitLength) {
    engine.update(0.1);
    EXPECT_DOUBLE_EQ(dir->dx, 0.6);
    EXPECT_DOUBLE_EQ(dir->dy, 0.8);
    EXPECT_EQ(dir->prev.dx, 0.25);
    EXPECT_EQ(dir->prev.dy, 0.25);
}

// Within min_radius (equal counts) it stops; it starts again when the target
// moves away.
TEST_F(ApproachSystemTest, StopsWithinRangeAndStartsAgain) {
    pos->x = 24;
    pos->y = 42; // (6, 8) from the aim point: exactly 10
    engine.update(0.1);
    EXPECT_EQ(dir->dx, 0);
    EXPECT_EQ(dir->dy, 0);
    targetPos->x = 124;
    targetPos->y = 32;
    engine.update(0.1);
    EXPECT_DOUBLE_EQ(dir->dx, 1);
    EXPECT_DOUBLE_EQ(dir->dy, 0);
}

TEST_F(ApproachSystemTest, TargetWithoutPosLeavesTheDirection) {
    target->remove_cls<Pos>();
    engine.update(0.1);
    EXPECT_EQ(dir->dx, 0.25);
    EXPECT_EQ(dir->dy, 0.25);
}

} // namespace
