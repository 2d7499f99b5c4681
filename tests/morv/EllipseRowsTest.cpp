// EllipseRows against the midpoint walk it stands for: the first and last px
// of every row, for every pair of radii up to 300, thin and flat ones up to
// 1e5, and radii up to 2^31, where only stretches of the walk can be run.

#include "morv/EllipseRows.h"

#include "morv/EllipseWalk.h"
#include "tests/support/Sanitized.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using morv::EllipseRows;
using Plots = EllipseRows::Plots;

constexpr Plots NONE{INT64_MAX, INT64_MIN};

void widen(Plots& p, int64_t px) {
    p.first = std::min(p.first, px);
    p.last = std::max(p.last, px);
}

// The plots of each row py of the walk as ellipsei's algorithm states it.
std::vector<Plots> walkedRows(int32_t radiusX, int32_t radiusY) {
    std::vector<Plots> rows(static_cast<size_t>(radiusY) + 1, NONE);
    auto plot = [&](double px, double py) {
        widen(rows[static_cast<size_t>(py)], static_cast<int64_t>(px));
    };
    morv::walkEllipse(radiusX, radiusY, plot);
    return rows;
}

// The same walk in exact integers (four times d1 and d2), one step from any
// of its states, for radii of any size.
struct Walker {
    __int128 rx2;
    __int128 ry2;
    int64_t px;
    int64_t py;

    Walker(int32_t radiusX, int32_t radiusY, int64_t px, int64_t py)
        : rx2(static_cast<__int128>(radiusX) * radiusX),
          ry2(static_cast<__int128>(radiusY) * radiusY), px(px), py(py) {}

    void step() {
        const __int128 x = px;
        const __int128 y = py;
        if (rx2 * y > ry2 * x) {
            if (4 * ry2 * (x + 1) * (x + 1) + rx2 * ((2 * y - 1) * (2 * y - 1) - 4 * ry2) >= 0) {
                --py;
            }
            ++px;
            return;
        }
        if (ry2 * ((2 * x + 1) * (2 * x + 1) - 4 * rx2) + 4 * rx2 * (y - 1) * (y - 1) <= 0) {
            ++px;
        }
        --py;
    }
};

::testing::AssertionResult sameRows(int32_t radiusX, int32_t radiusY) {
    const std::vector<Plots> walked = walkedRows(radiusX, radiusY);
    const EllipseRows rows(radiusX, radiusY);
    for (int64_t py = 0; py <= radiusY; ++py) {
        const Plots got = rows.at(py);
        const Plots& want = walked[static_cast<size_t>(py)];
        if (got.first != want.first || got.last != want.last) {
            return ::testing::AssertionFailure()
                   << "radii " << radiusX << ", " << radiusY << ", row " << py << ": " << got.first
                   << " .. " << got.last << ", walked " << want.first << " .. " << want.last;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(EllipseRows, EveryRowOfEveryPairOfRadiiUpTo300IsTheWalks) {
    const int32_t largest = test::SANITIZED ? 120 : 300;
    for (int32_t rx = -3; rx <= largest; ++rx) {
        for (int32_t ry = 1; ry <= largest && rx != 0; ++ry) {
            ASSERT_TRUE(sameRows(rx, ry));
        }
    }
}

TEST(EllipseRows, ThinAndFlatRadiiUpTo1e5AreTheWalks) {
    // The walk in floating point is exact while radiusX * radiusY < 2^24.
    for (const auto& [rx, ry] : std::vector<std::pair<int32_t, int32_t>>{
             {40000, 1}, {1, 40000}, {-40000, 2}, {100000, 167}, {167, 100000}, {4096, 4096}}) {
        EXPECT_TRUE(sameRows(rx, ry));
    }
    std::mt19937 random(35);
    for (int n = 0; n < 200; ++n) {
        const int32_t along = std::uniform_int_distribution<int32_t>(300, 100000)(random);
        const int32_t across = std::uniform_int_distribution<int32_t>(1, (1 << 24) / along)(random);
        if (n % 2 == 0) {
            EXPECT_TRUE(sameRows(n % 4 == 0 ? along : -along, across));
        } else {
            EXPECT_TRUE(sameRows(across, along));
        }
    }
}

// Where no walk could finish, stretches of it: from its start, and from the
// state the rows give on a row before the change of region and near the end.
// Each step lands where the rows say, and so does every row it walks.
TEST(EllipseRows, RadiiUpTo2To31FollowTheWalkWherever) {
    const std::vector<std::pair<int32_t, int32_t>> radii = {
        {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}, {INT32_MAX, 1},
        {1, INT32_MAX},         {INT32_MAX, 1000},      {1000, INT32_MAX},
        {1 << 30, 1 << 30},     {1000000000, 1234567},  {-77777777, 2000000001}};
    constexpr int64_t STEPS = 20000;
    for (const auto& [rx, ry] : radii) {
        SCOPED_TRACE(::testing::Message() << "radii " << rx << ", " << ry);
        const EllipseRows rows(rx, ry);
        // The row the regions change on, near where the slope is 1.
        const double a = std::abs(static_cast<double>(rx));
        const double b = ry;
        const auto change = static_cast<int64_t>(b * b / std::sqrt(a * a + b * b));
        for (const int64_t from :
             {int64_t{ry}, std::min<int64_t>(ry, change + 100), std::min<int64_t>(ry, 3000)}) {
            // From the row's first plot, and from its last.
            for (const bool atFirst : {true, false}) {
                const Plots start = rows.at(from);
                Walker walk(rx, ry, atFirst ? start.first : start.last, from);
                if (from == ry) {
                    EXPECT_EQ(start.first, 0) << "the walk starts at (0, radiusY)";
                }
                Plots current = NONE;
                bool whole = atFirst;
                for (int64_t n = 0; n < STEPS && walk.py >= 0; ++n) {
                    widen(current, walk.px);
                    const int64_t row = walk.py;
                    walk.step();
                    if (walk.py == row) {
                        continue;
                    }
                    const Plots got = rows.at(row);
                    if (whole) {
                        ASSERT_EQ(got.first, current.first) << "row " << row;
                    }
                    ASSERT_EQ(got.last, current.last) << "row " << row;
                    current = NONE;
                    whole = true;
                }
                if (walk.py >= 0 && current.first <= current.last) {
                    // A row longer than the stretch: its part so far.
                    const Plots got = rows.at(walk.py);
                    if (whole) {
                        EXPECT_EQ(got.first, current.first) << "row " << walk.py;
                    }
                    EXPECT_GE(got.last, current.last) << "row " << walk.py;
                }
            }
        }
    }
}

} // namespace
