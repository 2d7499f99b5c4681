#include "src/shared/StepClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The steps of each of `count` frames, the frames' times taken in turn.
std::vector<std::int32_t> stepsOf(StepClock& clock, const std::vector<double>& frames,
                                  std::size_t count) {
    std::vector<std::int32_t> steps;
    for (std::size_t i = 0; i < count; ++i) {
        steps.push_back(clock.advance(frames[i % frames.size()]));
    }
    return steps;
}

std::int64_t total(const std::vector<std::int32_t>& steps) {
    std::int64_t sum = 0;
    for (const std::int32_t s : steps) {
        sum += s;
    }
    return sum;
}

// Frame rates on the millisecond clock: every frame's time is played in whole
// steps, what is left over played with later frames, so a minute of frames
// plays a minute of steps (within the step the clock starts and ends in).
TEST(StepClock, AMinuteOfFramesAtAnyRatePlaysAMinuteOfSteps) {
    struct Row {
        std::string label;
        std::vector<double> frames;
        // Steps in a frame, fewest and most.
        std::int32_t fewest;
        std::int32_t most;
    };
    const std::vector<Row> rows{
        {"1/60 s", {1.0 / 60}, 1, 1},
        {"60 fps", {0.016, 0.017, 0.017}, 1, 1},
        {"144 fps", {0.007, 0.007, 0.006}, 0, 1},
        {"250 fps", {0.004}, 0, 1},
        {"55 fps", {0.018}, 1, 2},
        {"50 fps", {0.02}, 1, 2},
        {"30 fps", {0.033, 0.033, 0.034}, 2, 2},
        {"20 fps", {0.05}, 3, 3},
    };
    for (const Row& row : rows) {
        StepClock clock;
        double played = 0;
        std::size_t frames = 0;
        std::vector<std::int32_t> steps;
        for (; played < 60 - 1e-9; ++frames) {
            played += row.frames[frames % row.frames.size()];
        }
        steps = stepsOf(clock, row.frames, frames);
        EXPECT_NEAR(static_cast<double>(total(steps)), played * 60, 1) << row.label;
        EXPECT_EQ(*std::min_element(steps.begin(), steps.end()), row.fewest) << row.label;
        EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), row.most) << row.label;
        EXPECT_EQ(clock.frames(), frames) << row.label;
    }
}

// At 60 fps every frame plays one step, also beside a late frame and its
// catch-up, and after a stall that left the time not yet played near a
// step's edge: frames of about a step draw it back to half a step.
TEST(StepClock, AtSixtyFramesASecondEveryFramePlaysOneStep) {
    const std::vector<std::vector<double>> patterns{
        {0.016, 0.017, 0.017},
        {0.019, 0.014, 0.017, 0.016, 0.017, 0.017, 0.016, 0.017, 0.017, 0.017},
        {0.020, 0.013, 0.017, 0.016, 0.017, 0.017, 0.016, 0.017, 0.017, 0.017},
    };
    for (const auto& pattern : patterns) {
        StepClock clock;
        const auto steps = stepsOf(clock, pattern, 3600);
        EXPECT_EQ(steps, std::vector<std::int32_t>(3600, 1)) << pattern.front();
        EXPECT_NEAR(clock.pending(), StepClock::STEP / 2, 0.001) << pattern.front();
    }
    // A stall of 40 ms leaves 15 ms not yet played; two seconds at 60 fps
    // later, a late frame and its catch-up no longer play a frame of no step
    // beside one of two.
    StepClock clock;
    clock.advance(0.040);
    EXPECT_GT(clock.pending(), 0.014);
    stepsOf(clock, {0.016, 0.017, 0.017}, 120);
    EXPECT_NEAR(clock.pending(), StepClock::STEP / 2, 0.001);
    EXPECT_EQ(stepsOf(clock, {0.019, 0.014, 0.017}, 600), std::vector<std::int32_t>(600, 1));
}

// A frame plays at most a quarter second; the rest of a stall is dropped and
// the clock goes on from half a step. No time, a negative time or NaN plays
// nothing and keeps what was not yet played.
TEST(StepClock, AStallPlaysAQuarterSecondAndNoTimePlaysNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double dt;
        std::int32_t steps;
    };
    for (const Row& row : std::vector<Row>{{0.05, 3},
                                           {0.1, 6},
                                           {0.25, 15},
                                           {0.26, 15},
                                           {30, 15},
                                           {1e9, 15},
                                           {inf, 15},
                                           {0, 0},
                                           {-0.5, 0},
                                           {-inf, 0},
                                           {nan, 0},
                                           {1e-12, 0}}) {
        StepClock clock;
        EXPECT_EQ(clock.advance(row.dt), row.steps) << row.dt;
        EXPECT_NEAR(clock.pending(), StepClock::STEP / 2, 1e-9) << row.dt;
        EXPECT_EQ(clock.advance(1.0 / 60), 1) << row.dt;
    }
}

// play calls the step for each step of the frame, and stops after one that
// says so.
TEST(StepClock, PlayStopsAfterTheStepThatEndsTheFrame) {
    StepClock clock;
    int played = 0;
    clock.play(0.1, [&] {
        ++played;
        return true;
    });
    EXPECT_EQ(played, 6);
    played = 0;
    clock.play(0.1, [&] { return ++played < 2; });
    EXPECT_EQ(played, 2);
}

} // namespace
