/*
 * Checks that Pos prints its numbers in %.15g style, and that a clone keeps x and y but starts
 * with no prev, just like a new Pos.
 */
#include "src/ecs/components/Pos.h"

#include <gtest/gtest.h>

namespace {

using ecs::components::Pos;

TEST(Pos, TextFormWritesNumbersAsPercent15g) {
    EXPECT_EQ(Pos(12.5, 3).toString(), "x: 12.5, y: 3");
    EXPECT_EQ(Pos(5).toString(), "x: 5, y: 0");
    EXPECT_EQ(Pos(0.1, -1e20).toString(), "x: 0.1, y: -1e+20");
}

TEST(Pos, CloneCopiesThePlaceButNotPrev) {
    Pos pos(1, 2);
    pos.prev = morv::geom::Vec{0, 0};
    const auto copy = pos.clone();
    EXPECT_EQ(copy->x, 1);
    EXPECT_EQ(copy->y, 2);
    EXPECT_FALSE(copy->prev.has_value());
    EXPECT_FALSE(Pos().prev.has_value());
}

} // namespace
