/*
 * Checks that building a Dash raises the given Speed, by default from 50 to 250 for 0.15 seconds,
 * and keeps the old value for cancel; the heading is copied when the Dash is built.
 */
#include "src/ecs/components/Dash.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;

TEST(Dash, TakesOverTheSpeedAtConstructionAndCancelRestoresIt) {
    auto dir = std::make_shared<Direction>(1, -1);
    auto spd = std::make_shared<Speed>(50);
    Dash dash(dir, spd);
    EXPECT_EQ(spd->value, 250);
    EXPECT_EQ(dash.original_speed, 50);
    EXPECT_EQ(dash.time, 0.15);
    EXPECT_EQ(dash.total_time, 0.15);
    EXPECT_EQ(dash.dir, dir);
    EXPECT_EQ(dash.spd, spd);

    dir->dx = 0; // the heading is copied when the dash is built
    EXPECT_EQ(dash.x, 1);
    EXPECT_EQ(dash.y, -1);

    dash.cancel();
    EXPECT_EQ(spd->value, 50);
    EXPECT_EQ(dir->dx, 0); // cancel does not restore the heading
}

TEST(Dash, GivenSpeedAndTime) {
    auto spd = std::make_shared<Speed>(50);
    // An explicit speed of 100 and a time of 1 replace the defaults, and both time and total_time
    // start at the given duration.
    const Dash dash(std::make_shared<Direction>(0, 1), spd, 100, 1);
    EXPECT_EQ(spd->value, 100);
    EXPECT_EQ(dash.time, 1);
    EXPECT_EQ(dash.total_time, 1);
}

} // namespace
