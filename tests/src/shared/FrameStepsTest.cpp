#include "src/shared/FrameSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A frame of 17 ms or less is one step of its own time; a longer one equal
// steps of at most 1/60 s, at most a quarter of a second of them.
TEST(FrameSteps, ALongFrameIsEqualStepsOfAtMostASixtiethUpToAQuarterSecond) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double dt;
        int count;
        double seconds;
    };
    const std::vector<Row> rows{
        {1.0 / 60, 1, 1.0 / 60}, {0.016, 1, 0.016},
        {0.017, 1, 0.017},       {0, 1, 0},
        {-0.5, 1, -0.5},         {0.0171, 2, 0.00855},
        {1.0 / 30, 2, 1.0 / 60}, {0.05, 3, 1.0 / 60},
        {0.051, 4, 0.01275},     {0.1, 6, 1.0 / 60},
        {0.25, 15, 1.0 / 60},    {0.26, 15, 1.0 / 60},
        {1, 15, 1.0 / 60},       {30, 15, 1.0 / 60},
        {1e9, 15, 1.0 / 60},     {inf, 15, 1.0 / 60},
    };
    for (const Row& row : rows) {
        const FrameSteps steps(row.dt);
        EXPECT_EQ(steps.count, row.count) << row.dt;
        EXPECT_DOUBLE_EQ(steps.seconds, row.seconds) << row.dt;
        EXPECT_LE(steps.count, FrameSteps::MOST_STEPS);
        if (steps.count > 1) {
            EXPECT_LE(steps.seconds, FrameSteps::STEP) << row.dt;
            EXPECT_DOUBLE_EQ(steps.count * steps.seconds, std::fmin(row.dt, 0.25)) << row.dt;
        }
    }
    // A time that is no number stays one step, as it came.
    const FrameSteps nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.count, 1);
    EXPECT_TRUE(std::isnan(nan.seconds));
}

// play calls the step for each step, and stops after one that says so.
TEST(FrameSteps, PlayStopsAfterTheStepThatEndsTheFrame) {
    std::vector<double> played;
    FrameSteps(0.1).play([&](double s) {
        played.push_back(s);
        return true;
    });
    EXPECT_EQ(played, std::vector<double>(6, 0.1 / 6));
    played.clear();
    FrameSteps(0.1).play([&](double s) {
        played.push_back(s);
        return played.size() < 2;
    });
    EXPECT_EQ(played.size(), 2u);
}

} // namespace
