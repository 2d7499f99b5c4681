/*
 * Checks morv's integer arithmetic: rem keeps the dividend's sign and floorMod the divisor's. A
 * zero divisor raises morv::Error with the engine's message. toInt truncates toward zero, maps NaN
 * to 0 and saturates values outside int32_t.
 */
#include "morv/Arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// For -7 and 3, rem gives -1 and floorMod gives 2, since -7 = 3 * -3 + 2. kMin with -1 must give
// 0, although the quotient 2^31 does not fit in int32_t.
TEST(Arith, RemainderFollowsTheDividend) {
    struct Case {
        int32_t a, b, rem, floorMod;
    } cases[] = {
        {7, 3, 1, 1},      {-7, 3, -1, 2},   {7, -3, 1, -2},  {-7, -3, -1, -1},
        {-256, 256, 0, 0}, {kMin, -1, 0, 0}, {kMin, 1, 0, 0}, {5, 5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(morv::rem(c.a, c.b), c.rem) << c.a << " rem " << c.b;
        EXPECT_EQ(morv::floorMod(c.a, c.b), c.floorMod) << c.a << " mod " << c.b;
    }
}

TEST(Arith, DivisorZeroRaisesTheEngineError) {
    try {
        morv::rem(1, 0);
        FAIL() << "no error";
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
    EXPECT_THROW(morv::floorMod(0, 0), morv::Error);
}

// 2147483647.5 truncates to kMax and -2147483648.5 saturates to kMin. -2147483647.9 truncates to
// -2147483647, still in range.
TEST(Arith, ToIntTruncatesAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int32_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {std::nan(""), 0},
        {inf, kMax},
        {-inf, kMin},
        {3e9, kMax},
        {-3e9, kMin},
        {2147483647.5, kMax},
        {-2147483648.5, kMin},
        {-2147483647.9, -2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(morv::toInt(c.v), c.expected) << c.v;
    }
    // floorToInt rounds down where toInt would give 0 for -0.5, but NaN still gives 0.
    EXPECT_EQ(morv::floorToInt(-0.5), -1);
    EXPECT_EQ(morv::floorToInt(std::nan("")), 0);
}

} // namespace
