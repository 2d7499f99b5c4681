/*
 * Checks that prev is a separate record: editing dx leaves it unchanged, while set updates both
 * the current heading and prev.
 */
#include "src/ecs/components/Direction.h"

#include <gtest/gtest.h>

namespace {

using ecs::components::Direction;

TEST(Direction, PrevStartsEqualAndIsAFreshRecord) {
    Direction dir(1, 0);
    EXPECT_EQ(dir.prev.dx, 1);
    EXPECT_EQ(dir.prev.dy, 0);
    dir.dx = 5;
    EXPECT_EQ(dir.prev.dx, 1);
    dir.set(2, 3);
    EXPECT_EQ(dir.prev.dx, 2);
    EXPECT_EQ(dir.prev.dy, 3);
}

} // namespace
