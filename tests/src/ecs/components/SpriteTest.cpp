/*
 * Checks that a Sprite built without a pivot gets its own centred one at (0.5, 0.5) and no flip,
 * and that it shares a pivot it is given.
 */
#include "src/ecs/components/Sprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ecs::components::Sprite;

TEST(Sprite, PivotIsFreshWhenAbsentAndSharedWhenGiven) {
    const Sprite a("sp_coin");
    const Sprite b("sp_coin");
    EXPECT_EQ(a.pivot->x, 0.5);
    EXPECT_EQ(a.pivot->y, 0.5);
    EXPECT_NE(a.pivot, b.pivot);
    EXPECT_FALSE(a.flip.x || a.flip.y);

    auto pivot = std::make_shared<morv::geom::Vec>(morv::geom::Vec{0.5, 1});
    const Sprite c("sp_unit", pivot);
    EXPECT_EQ(c.pivot, pivot);
}

} // namespace
