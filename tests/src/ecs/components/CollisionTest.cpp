/*
 * Checks that a Collision creates its own zero shift when none is given and shares one it is
 * given, and that TilemapCollision does the same while keeping its radius and an empty callback.
 */
#include "src/ecs/components/Collision.h"

#include "src/ecs/components/TilemapCollision.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;

TEST(Collision, ShiftIsFreshWhenAbsentAndSharedWhenGiven) {
    const Collision a(4);
    const Collision b(4);
    EXPECT_EQ(a.shift->x, 0);
    EXPECT_EQ(a.shift->y, 0);
    EXPECT_NE(a.shift, b.shift);

    auto shift = std::make_shared<morv::geom::Vec>(morv::geom::Vec{1, 2});
    const Collision c(4, shift);
    const TilemapCollision d(6, shift);
    EXPECT_EQ(c.shift, shift);
    EXPECT_EQ(d.shift, shift);
    EXPECT_EQ(d.radius, 6);
    EXPECT_FALSE(d.callback);
}

} // namespace
