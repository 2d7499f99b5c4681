/*
 * Tests the static RNG helpers, which draw from RNG::rnd, a replaceable source of doubles. The
 * fixture swaps in a constant source so each helper's arithmetic can be checked exactly, and
 * TearDown puts RNG::defaultSource back so later tests get the default. The last two tests use the
 * default source itself: its range and how seeding repeats it.
 */
#include "morv/RNG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using morv::RNG;

// Replaces the random source for one test.
class ScriptedSource : public ::testing::Test {
protected:
    void use(double value) {
        RNG::rnd = [value] { return value; };
    }
    // Without this the constant source would stay installed for the RNGDefault tests that follow.
    void TearDown() override { RNG::rnd = &RNG::defaultSource; }
};

TEST_F(ScriptedSource, ZeroGivesTheLowerBoundsAndTheFirstElement) {
    use(0);
    std::vector<std::string> values{"a", "b", "c"};
    EXPECT_EQ(RNG::rangef(2.5, 7), 2.5);
    EXPECT_EQ(RNG::rangei(4, 9), 4);
    EXPECT_EQ(*RNG::oneof(values), "a");
    EXPECT_EQ(RNG::chance(0.0, 'a', 'b'), 'a');
}

TEST_F(ScriptedSource, ChanceTieGoesToTheFirst) {
    // chance returns its first value when the draw is at most p: a draw of 0.25 against p 0.25
    // gives 1, against p 0.2 gives 2.
    use(0.25);
    EXPECT_EQ(RNG::chance(0.25, 1, 2), 1);
    EXPECT_EQ(RNG::chance(0.2, 1, 2), 2);
    EXPECT_EQ(RNG::chance(1.0, 1, 2), 1);
    EXPECT_EQ(RNG::chance(-0.1, 1, 2), 2);
}

TEST_F(ScriptedSource, RangesRoundDown) {
    struct Case {
        double r;
        int a, b, expected;
    } cases[] = {
        {0.999, 0, 3, 2}, {0.5, 4, 4, 4}, {0, 5, 2, 5}, {0.5, 5, 2, 3}, {0.99, 5, 2, 2},
    };
    // rangei adds the floored product to a, so a reversed range can reach b: r 0.5 on 5..2 gives 5
    // + floor(-1.5) = 3, while 0.999 on 0..3 gives 2 and not 3.
    for (const Case& c : cases) {
        use(c.r);
        EXPECT_EQ(RNG::rangei(c.a, c.b), c.expected) << c.r << " " << c.a << ".." << c.b;
    }
    use(0.75);
    EXPECT_EQ(RNG::rangef(2, 2), 2);
}

TEST_F(ScriptedSource, OneofIsDefinedForEveryListAndSource) {
    std::vector<int> empty;
    std::vector<int> one{42};
    std::vector<int> three{1, 2, 3};
    use(0.5);
    EXPECT_EQ(RNG::oneof(empty), nullptr);
    EXPECT_EQ(*RNG::oneof(one), 42);
    // Draws of 1 and 7 pick the last element, and -3 and NaN pick the first, so these draws stay
    // inside the list.
    for (double r : {1.0, 7.0, -3.0, std::nan("")}) { // a replaced source outside [0, 1)
        use(r);
        const int* picked = RNG::oneof(three);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(*picked, r >= 1 ? 3 : 1) << r;
    }
}

TEST(RNGDefault, SourceStaysInTheHalfOpenUnitRange) {
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const double r = RNG::rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(RNG::rangei(0, 3));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(RNGDefault, SeedPutsTheDefaultSourceBackAndRepeatsItsDraws) {
    const auto draws = [] {
        std::vector<double> out;
        for (int i = 0; i < 100; ++i) {
            out.push_back(RNG::rangef(0, 1));
        }
        return out;
    };
    RNG::seed(42);
    const std::vector<double> first = draws();
    // seed reinstalls the default source even after rnd was replaced, so the same seed repeats the
    // earlier draws and a different one does not.
    RNG::rnd = [] { return 0.5; }; // a replaced source, then the seed again
    RNG::seed(42);
    EXPECT_EQ(draws(), first);
    RNG::seed(43);
    EXPECT_NE(draws(), first);
}

} // namespace
