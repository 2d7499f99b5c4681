/*
 * Checks Health's starting values: without a current value it starts full with prev at zero; with
 * a current value, both current and prev take it, and a max of zero works too.
 */
#include "src/ecs/components/Health.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using ecs::components::Health;

TEST(Health, StartsFullWithPrevZeroUnlessCurrentIsGiven) {
    struct Case {
        double max;
        std::optional<double> current;
        double expectCurrent, expectPrev;
    };
    for (const Case& c :
         {Case{25, std::nullopt, 25, 0}, Case{30, 10, 10, 10}, Case{0, std::nullopt, 0, 0}}) {
        const Health health(c.max, c.current);
        EXPECT_EQ(health.max, c.max);
        EXPECT_EQ(health.current, c.expectCurrent) << c.max;
        EXPECT_EQ(health.prev, c.expectPrev) << c.max;
    }
}

} // namespace
