/*
 * Checks that a Reposition copies its start and so ignores later edits to it, but shares its end
 * object; it starts at time zero with no callback.
 */
#include "src/ecs/components/Reposition.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ecs::components;

TEST(Reposition, CopiesTheStartAndSharesTheEnd) {
    auto a = std::make_shared<Pos>(1, 2);
    auto b = std::make_shared<Pos>(3, 4);
    const Reposition move(a, b, 1, nullptr);
    a->x = 10;
    b->x = 30;
    EXPECT_EQ(move.from->x, 1);
    EXPECT_EQ(move.to->x, 30);
    EXPECT_EQ(move.current_time, 0);
    EXPECT_FALSE(move.cb);
}

} // namespace
