/*
 * Tests Vec's static helpers. It covers arithmetic that returns new values, the m-suffixed forms
 * and setv that change and return their first argument, normalize, building from a vector of
 * doubles, and text output.
 */
#include "morv/geom/Vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using morv::geom::Vec;

// diff subtracts the first vector from the second and sub does the reverse; equal compares
// components, so a NaN never equals itself.
TEST(Vec, ArithmeticResultsAndDirection) {
    EXPECT_TRUE(Vec::equal(Vec::diff({1, 1}, {4, 5}), {3, 4}));
    EXPECT_TRUE(Vec::equal(Vec::sub({1, 1}, {4, 5}), {-3, -4}));
    EXPECT_TRUE(Vec::equal(Vec::cross({1, 2}, {3, 4}), {4, 6}));
    EXPECT_TRUE(Vec::equal(Vec::hadamard({1, 2}, {3, 4}), {4, 6}));
    EXPECT_TRUE(Vec::equal(Vec::mults({1, -2}, 3), {3, -6}));
    EXPECT_DOUBLE_EQ(Vec::length({3, 4}), 5);
    EXPECT_DOUBLE_EQ(Vec::length2({3, 4}), 25);
    EXPECT_DOUBLE_EQ(Vec::rad({0, 1}), M_PI / 2);
    EXPECT_TRUE(Vec::equal(Vec::ofRad(0), {1, 0}));
    EXPECT_FALSE(Vec::equal({std::nan(""), 0}, {std::nan(""), 0}));
}

// Tracing a: {1, 2} plus {10, 20} is {11, 22}, minus {10, 20} is {1, 2} again, and times 2 is {2,
// 4}. add leaves its inputs as they were.
TEST(Vec, MutatingOperationsChangeAndReturnTheCallersRecord) {
    Vec a{1, 2};
    const Vec b{10, 20};
    EXPECT_EQ(&Vec::addm(a, b), &a);
    EXPECT_TRUE(Vec::equal(a, {11, 22}));
    EXPECT_EQ(&Vec::subm(a, b), &a);
    EXPECT_EQ(&Vec::multsm(a, 2), &a);
    EXPECT_TRUE(Vec::equal(a, {2, 4}));
    Vec untouched{1, 2};
    Vec sum = Vec::add(untouched, b);
    EXPECT_TRUE(Vec::equal(untouched, {1, 2}));
    EXPECT_TRUE(Vec::equal(sum, {11, 22}));
    EXPECT_EQ(&Vec::setv(a, b), &a);
    EXPECT_TRUE(Vec::equal(a, b));
}

// normalize scales to the requested length and keeps the direction's sign; a vector whose squared
// length is 0, including one where it underflows, comes back as zero.
TEST(Vec, NormalizeScalesInPlaceAndKeepsZero) {
    struct Case {
        Vec in;
        double length;
        Vec out;
    } cases[] = {
        {{3, 4}, 1, {0.6, 0.8}},       {{3, 4}, 10, {6, 8}}, {{0, 0}, 1, {0, 0}},
        {{1e-200, 1e-200}, 1, {0, 0}}, // the squared length underflows to 0
        {{-5, 0}, 2, {-2, 0}},
    };
    for (Case& c : cases) {
        Vec v = c.in;
        EXPECT_EQ(&Vec::normalize(v, c.length), &v);
        EXPECT_NEAR(v.x, c.out.x, 1e-12);
        EXPECT_NEAR(v.y, c.out.y, 1e-12);
    }
}

// Missing elements become 0, and elements past the second are ignored.
TEST(Vec, ArrTakesTwoElementsDefaultingToZero) {
    EXPECT_TRUE(Vec::equal(Vec::arr(std::vector<double>{}), {0, 0}));
    EXPECT_TRUE(Vec::equal(Vec::arr(std::vector<double>{5}), {5, 0}));
    EXPECT_TRUE(Vec::equal(Vec::arr(std::vector<double>{1, 2, 3}), {1, 2}));
}

// Whole numbers print without a decimal point, very large ones in exponent form with a sign, and
// NaN and infinities by name.
TEST(Vec, ToStringUsesShortestNumbers) {
    EXPECT_EQ(Vec::toString({1, 0.5}), "(1, 0.5)");
    EXPECT_EQ(Vec::toString({-3, 1e21}), "(-3, 1e+21)");
    EXPECT_EQ(Vec::toString({std::nan(""), -std::numeric_limits<double>::infinity()}),
              "(NaN, -Infinity)");
}

} // namespace
