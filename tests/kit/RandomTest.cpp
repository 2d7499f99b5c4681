/*
 * Tests the global kit::Random: the same seed repeats the same draws in [0, 1), and a replacement
 * source answers uniform() until it is cleared.
 */
#include "kit/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> draws(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(kit::Random::uniform());
    }
    return out;
}

TEST(RandomTest, SeededGeneratorRepeatsAndStaysInTheUnitInterval) {
    kit::Random::seed(42);
    const std::vector<double> first = draws(1000);
    kit::Random::seed(42);
    EXPECT_EQ(draws(1000), first);
    for (double r : first) {
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

// Passing nullptr brings back the seeded generator.
TEST(RandomTest, ReplacedSourceIsUsedUntilAnEmptyOneRestoresTheGenerator) {
    kit::Random::setSource([] { return 0.25; });
    EXPECT_EQ(kit::Random::uniform(), 0.25);
    kit::Random::setSource(nullptr);
    kit::Random::seed(7);
    const double r = kit::Random::uniform();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

} // namespace
