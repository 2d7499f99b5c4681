#include "src/ecs/systems/ClosestSystem.h"

#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Pos.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::ClosestSystem;
using small_engine::install;
using small_engine::spawn;

class ClosestSystemTest : public ::testing::Test {
protected:
    // A seeker at (0, 0) looking for invaders within 40, logging every change.
    std::shared_ptr<Closest> seeker(bool reporting = true) {
        Closest::OnChange onChange = nullptr;
        if (reporting) {
            onChange = [this](const std::shared_ptr<ecs::Entity>& t) { changes.push_back(t); };
        }
        auto closest = std::make_shared<Closest>(40, ecs::classes<Invader>(), onChange);
        spawn(engine, {std::make_shared<Pos>(0, 0), closest});
        return closest;
    }
    std::shared_ptr<ecs::Entity> invader(double x, double y) {
        return spawn(engine, {std::make_shared<Pos>(x, y), std::make_shared<Invader>()});
    }

    ecs::Engine engine;
    std::shared_ptr<ClosestSystem> system = install<ClosestSystem>(engine);
    std::vector<std::shared_ptr<ecs::Entity>> changes;
};

TEST_F(ClosestSystemTest, NearestWithinRangeIncludingTheBoundary) {
    auto closest = seeker();
    invader(std::nextafter(40.0, 100.0), 0);
    auto atRange = invader(0, 40);
    engine.update(0.1);
    EXPECT_EQ(closest->target, atRange);
    auto nearer = invader(-24, 32); // 40 too: a tie, the earlier one stays
    engine.update(0.1);
    EXPECT_EQ(closest->target, atRange);
    auto nearest = invader(3, 4);
    engine.update(0.1);
    EXPECT_EQ(closest->target, nearest);
    EXPECT_EQ(changes, (std::vector<std::shared_ptr<ecs::Entity>>{atRange, nearest}));
}

// Only a change of target object is reported, not its movement; the target's
// leaving the engine reports null once, and nothing more follows.
TEST_F(ClosestSystemTest, ReportsOnlyChanges) {
    seeker();
    auto target = invader(10, 0);
    engine.update(0.1);
    target->get<Pos>()->x = 20;
    engine.update(0.1);
    engine.update(0.1);
    ASSERT_EQ(changes.size(), 1u);
    engine.removeEntities({target});
    engine.update(0.1);
    engine.update(0.1);
    EXPECT_EQ(changes, (std::vector<std::shared_ptr<ecs::Entity>>{target, nullptr}));
}

TEST_F(ClosestSystemTest, LeavingTheRangeSwitchesToTheNextNearest) {
    auto closest = seeker();
    auto a = invader(5, 0);
    auto b = invader(0, 30);
    engine.update(0.1);
    a->get<Pos>()->x = 41;
    engine.update(0.1);
    EXPECT_EQ(closest->target, b);
    EXPECT_EQ(changes, (std::vector<std::shared_ptr<ecs::Entity>>{a, b}));
}

TEST_F(ClosestSystemTest, WithoutACallbackTheTargetStillFollows) {
    auto closest = seeker(false);
    auto a = invader(5, 0);
    engine.update(0.1);
    EXPECT_EQ(closest->target, a);
    engine.removeEntities({a});
    engine.update(0.1);
    EXPECT_EQ(closest->target, nullptr);
}

} // namespace
