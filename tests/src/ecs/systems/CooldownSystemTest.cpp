#include "src/ecs/systems/CooldownSystem.h"

#include "src/ecs/components/Cooldown.h"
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

} // namespace
