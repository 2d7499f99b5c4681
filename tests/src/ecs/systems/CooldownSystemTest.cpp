/*
 * Tests that the cooldown pass subtracts each frame's dt from a Cooldown's time and stops at
 * exactly zero instead of going below it. It must also leave times already at zero or below as
 * they are. A cooldown of whole 1/60 s steps must end in its final step despite rounding.
 */
#include "src/ecs/systems/CooldownSystem.h"

#include "src/ecs/components/Cooldown.h"
#include "src/shared/StepClock.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::CooldownSystem;
using small_engine::install;
using small_engine::spawn;

TEST(CooldownSystemTest, CountsDownToExactlyZeroAndLeavesZeroOrLess) {
    struct Row {
        double time, dt, left;
    };
    const std::vector<Row> rows = {
        {0.01, 0.02, 0}, {0.5, 0.125, 0.375}, {0.25, 0.25, 0}, {0, 0.1, 0}, {-0.5, 0.1, -0.5},
    };
    for (const Row& row : rows) {
        ecs::Engine engine;
        install<CooldownSystem>(engine);
        auto cooldown = std::make_shared<Cooldown>(row.time);
        spawn(engine, {cooldown});
        engine.update(row.dt);
        EXPECT_EQ(cooldown->time, row.left) << row.time << " - " << row.dt;
    }
}

// A cooldown of whole steps of 1/60 s is over in its last step, whatever
// their rounding leaves (180 steps leave about 6e-15 s of 3 s).
TEST(CooldownSystemTest, ACooldownOfWholeStepsEndsInItsLastStep) {
    for (const int steps : {9, 30, 180}) {
        ecs::Engine engine;
        install<CooldownSystem>(engine);
        auto cooldown = std::make_shared<Cooldown>(steps / 60.0);
        spawn(engine, {cooldown});
        int taken = 0;
        // The 1000 cap ends the loop if the time never reaches 0.
        for (; cooldown->time > 0 && taken < 1000; ++taken) {
            engine.update(StepClock::STEP);
        }
        EXPECT_EQ(taken, steps);
    }
}

} // namespace
