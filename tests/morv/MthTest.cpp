/*
 * Checks Mth's numeric helpers against fixed values, including the results they give for a zero
 * divisor, empty input, NaN and signed zeros. It also checks that bezier evaluates control points
 * without changing them and rejects fewer than two.
 */
#include "morv/Mth.h"

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using morv::Mth;
using morv::geom::Vec;

TEST(Mth, WrapBringsValuesIntoZeroToN) {
    struct Case {
        double value, n, expected;
    } cases[] = {
        {-1, 5, 4}, {-5, 5, 0}, {-7, 5, 3}, {7, 5, 2}, {5, 5, 0}, {4.5, 5, 4.5}, {-0.5, 2, 1.5},
    };
    // Every result lies in [0, n): -7 wrap 5 gives 3, 7 wrap 5 gives 2, and fractions are kept, as
    // -0.5 wrap 2 gives 1.5.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Mth::wrap(c.value, c.n), c.expected) << c.value << " wrap " << c.n;
    }
    // A zero modulus yields NaN rather than an error.
    EXPECT_TRUE(std::isnan(Mth::wrap(3, 0)));
}

TEST(Mth, SignOfZerosAndNaN) {
    EXPECT_EQ(Mth::sign(-0.0), 0);
    EXPECT_EQ(Mth::sign(0.0), 0);
    // NaN is counted as positive.
    EXPECT_EQ(Mth::sign(std::nan("")), 1);
    EXPECT_EQ(Mth::sign(-3.5), -1);
    EXPECT_EQ(Mth::sign(2), 1);
}

TEST(Mth, ComparisonsReturnTheirArguments) {
    EXPECT_EQ(Mth::clamp(5, 0, 10), 5);
    EXPECT_EQ(Mth::clamp(-1, 0, 10), 0);
    EXPECT_EQ(Mth::clamp(11, 0, 10), 10);
    EXPECT_EQ(Mth::clamp(5, 10, 0), 10); // lower bound first
    EXPECT_EQ(Mth::max(1, 2), 2);
    EXPECT_EQ(Mth::min(1, 2), 1);
    // Equal arguments give the second: -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(Mth::max(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(Mth::min(0.0, -0.0)));
}

TEST(Mth, InterpolationAndSums) {
    EXPECT_DOUBLE_EQ(Mth::lerp(10, 20, 0.25), 12.5);
    EXPECT_DOUBLE_EQ(Mth::param(10, 20, 12.5), 0.25);
    EXPECT_TRUE(std::isinf(Mth::param(1, 1, 2)));
    EXPECT_EQ(Mth::sum(std::vector<double>{}), 0);
    EXPECT_EQ(Mth::avg(std::vector<double>{2, 4}), 3);
    // An empty vector sums to 0 but averages to NaN, as 0 divided by a count of 0.
    EXPECT_TRUE(std::isnan(Mth::avg(std::vector<double>{})));
}

TEST(Mth, BezierByRepeatedInterpolation) {
    const std::vector<Vec> line{{0, 0}, {2, 4}};
    const std::vector<Vec> curve{{0, 0}, {1, 2}, {2, 0}};
    const std::vector<Vec> cubic{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_TRUE(Vec::equal(Mth::bezier(line, 0.5), {1, 2}));
    EXPECT_TRUE(Vec::equal(Mth::bezier(curve, 0.5), {1, 1}));
    // Halving each leg gives (0,0.5), (0.5,1), (1,0.5), then (0.25,0.75), (0.75,0.75), then
    // (0.5,0.75).
    EXPECT_TRUE(Vec::equal(Mth::bezier(cubic, 0.5), {0.5, 0.75}));
    EXPECT_TRUE(Vec::equal(cubic[1], {0, 1})) << "control points stay";
    for (const std::vector<Vec>& few : {std::vector<Vec>{}, std::vector<Vec>{{1, 1}}}) {
        try {
            Mth::bezier(few, 0.5);
            FAIL() << "no error";
        } catch (const morv::Error& e) {
            EXPECT_STREQ(e.what(), "Too few control points");
        }
    }
}

} // namespace
