#include "src/ecs/systems/TimerSystem.h"

#include "src/ecs/components/Timer.h"
#include "tests/src/ecs/systems/SmallEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using ecs::systems::TimerSystem;
using small_engine::install;
using small_engine::spawn;

// Frame by frame: how many calls so far, and the time left after the frame.
TEST(TimerSystemTest, CountsDownFiresAndCarriesTheOvershoot) {
    struct Row {
        std::string timer;
        double interval;
        std::optional<double> time;
        std::vector<double> dts;
        std::vector<int> calls;
        std::vector<double> left;
    };
    const std::vector<Row> rows = {
        {"0.5 given 1.2: once, then again the next frame",
         0.5,
         0.5,
         {1.2, 0.1, 0.1},
         {1, 2, 2},
         {-0.2, 0.2, 0.1}},
        {"reaching exactly 0 fires", 1, 0.25, {0.25, 0.5, 0.5}, {1, 1, 2}, {1, 0.5, 1}},
        {"without a time the first call comes after one interval",
         1,
         std::nullopt,
         {0.5, 0.5},
         {0, 1},
         {0.5, 1}},
        {"a time of 0 fires in the first frame", 1, 0, {0.125}, {1}, {0.875}},
    };
    for (const Row& row : rows) {
        ecs::Engine engine;
        install<TimerSystem>(engine);
        int calls = 0;
        auto timer = std::make_shared<Timer>(row.interval, row.time, [&] { ++calls; });
        spawn(engine, {timer});
        for (std::size_t f = 0; f < row.dts.size(); ++f) {
            engine.update(row.dts[f]);
            EXPECT_EQ(calls, row.calls[f]) << row.timer << ", frame " << f;
            EXPECT_NEAR(timer->time, row.left[f], 1e-12) << row.timer << ", frame " << f;
        }
    }
}

// Time and interval are read after the call: a callback may change them.
TEST(TimerSystemTest, FieldsAreReadAfterTheCall) {
    ecs::Engine engine;
    install<TimerSystem>(engine);
    std::shared_ptr<Timer> timer;
    timer = std::make_shared<Timer>(1, 0.1, [&] { timer->interval = 3; });
    spawn(engine, {timer});
    engine.update(0.25);
    EXPECT_DOUBLE_EQ(timer->time, 2.85);
}

// An empty function used to end the program with "Null Function Pointer" when
// due; the call is skipped and the timer keeps its rhythm.
TEST(TimerSystemTest, EmptyFunctionIsSkipped) {
    ecs::Engine engine;
    install<TimerSystem>(engine);
    auto timer = std::make_shared<Timer>(1, 0.5, nullptr);
    spawn(engine, {timer});
    EXPECT_NO_THROW(engine.update(0.75));
    EXPECT_DOUBLE_EQ(timer->time, 0.75);
}

// A timer whose callback removes its own entity stops where it stands and
// resumes from there when the same Timer is added again.
TEST(TimerSystemTest, RemovedTimerStopsWhereItStands) {
    ecs::Engine engine;
    install<TimerSystem>(engine);
    int calls = 0;
    std::shared_ptr<ecs::Entity> e;
    auto timer = std::make_shared<Timer>(1, 0.5, [&] {
        ++calls;
        engine.removeEntities({e});
    });
    e = spawn(engine, {timer});
    engine.update(0.5);
    engine.update(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer->time, 1);
    engine.addEntities({e});
    engine.update(0.25);
    EXPECT_EQ(timer->time, 0.75);
}

} // namespace
