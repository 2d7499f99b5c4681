#include "src/ecs/systems/IntervalSpawnSystem.h"

#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Pos.h"
#include "src/shared/StepClock.h"
#include "tests/src/ecs/Probe.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::IntervalSpawn;
using ecs::systems::IntervalSpawnSystem;
using small_engine::install;
using small_engine::spawn;

class IntervalSpawnSystemTest : public ::testing::Test {
protected:
    // A spawner whose batches are one entity with a Pos each.
    std::shared_ptr<IntervalSpawn> spawner(double interval) {
        auto s = std::make_shared<IntervalSpawn>(interval, [this] {
            batches.push_back(std::make_shared<ecs::Entity>());
            batches.back()->add({std::make_shared<Pos>()});
            return std::vector<std::shared_ptr<ecs::Entity>>{batches.back()};
        });
        spawn(engine, {s});
        return s;
    }

    ecs::Engine engine;
    std::shared_ptr<ecs::testing::Probe> before =
        install<ecs::testing::Probe>(engine, ecs::classes<Pos>());
    std::shared_ptr<IntervalSpawnSystem> system = install<IntervalSpawnSystem>(engine);
    std::shared_ptr<ecs::testing::Probe> after =
        install<ecs::testing::Probe>(engine, ecs::classes<Pos>());
    std::vector<std::shared_ptr<ecs::Entity>> batches;
};

// The first batch comes in the first pass; later ones once the time gathered
// since (without the spawning frame's) reaches the interval; never two in a
// frame, however long it is.
TEST_F(IntervalSpawnSystemTest, FirstPassThenEachIntervalAtMostOncePerFrame) {
    auto s = spawner(0.2);
    const std::vector<double> dts = {0.1, 0.1, 0.1, 0.05, 1.0, 0.1, 0.1};
    const std::vector<std::size_t> spawned = {1, 1, 1, 2, 2, 3, 4};
    for (std::size_t f = 0; f < dts.size(); ++f) {
        engine.update(dts[f]);
        EXPECT_EQ(batches.size(), spawned[f]) << "frame " << f;
    }
    EXPECT_NEAR(s->time, 0.6, 1e-12);
}

// In steps of 1/60 s, an interval of whole steps spawns a step after it has
// gathered them, the spawning step's time not counted: the flyer's 0.2 s
// every 13 steps, whatever the rounding of the steps leaves.
TEST_F(IntervalSpawnSystemTest, AnIntervalOfWholeStepsSpawnsTheStepAfterThem) {
    for (const int steps : {6, 12, 30}) {
        ecs::Engine level;
        std::vector<int> at;
        int step = 0;
        spawn(level, {std::make_shared<IntervalSpawn>(steps / 60.0, [&] {
                  at.push_back(step);
                  return std::vector<std::shared_ptr<ecs::Entity>>{};
              })});
        install<IntervalSpawnSystem>(level);
        for (; step < 4 * (steps + 1); ++step) {
            level.update(StepClock::STEP);
        }
        EXPECT_EQ(at, (std::vector<int>{0, steps + 1, 2 * (steps + 1), 3 * (steps + 1)})) << steps;
    }
}

// What a batch holds is registered at once: systems later in the frame visit
// it in that frame, earlier ones from the next frame on.
TEST_F(IntervalSpawnSystemTest, BatchIsRegisteredForTheRestOfTheFrame) {
    spawner(1);
    engine.update(0.1);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(engine.ent_map().contains(batches[0]->ID));
    EXPECT_TRUE(before->visited.empty());
    EXPECT_EQ(after->visited, (std::vector<std::int32_t>{batches[0]->ID}));
}

// An empty batch, or an empty function (which used to end the program with
// "Null Function Pointer"), spawns nothing and still restarts the interval.
TEST_F(IntervalSpawnSystemTest, EmptyBatchOrFunctionRestartsTheInterval) {
    for (const bool withFn : {true, false}) {
        IntervalSpawn::Spawner fn = nullptr;
        if (withFn) {
            fn = [] { return std::vector<std::shared_ptr<ecs::Entity>>{}; };
        }
        auto s = std::make_shared<IntervalSpawn>(0.5, fn);
        auto e = spawn(engine, {s});
        const auto registered = engine.ent_cnt();
        EXPECT_NO_THROW(engine.update(0.1));
        EXPECT_EQ(s->time, 0) << withFn;
        EXPECT_EQ(engine.ent_cnt(), registered) << withFn;
        engine.removeEntities({e});
    }
}

} // namespace
