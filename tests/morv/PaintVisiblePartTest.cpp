// Ellipses and lines of any size drawn into frame buffers, where only the
// part on the target is worked out: pixel for pixel what the walks as the
// drawing states them give. Every pair of radii up to 300 at centres on,
// across and off the target with each kind of fill, scroll and mask; centres
// at the ends of the 32-bit range; long lines of every kind of slope; then
// radii near 2^31 and lines across the whole 32-bit range, which no walk
// could finish, against the pictures they must give.

#include "morv/Paint.h"

#include "morv/EllipseWalk.h"
#include "morv/FrameBuffer.h"
#include "tests/support/Picture.h"
#include "tests/support/Sanitized.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using morv::FrameBuffer;
using morv::Paint;
using test::grid;
using test::picture;

// Where a frame buffer's picture lands and what masks it.
struct View {
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    bool wrapX = false;
    bool masked = false;
    bool wrapY = false;
};

// A frame buffer whose bytes are not 0, so that transparency shows; the
// mask, where there is one, is smaller than the picture and has holes.
FrameBuffer target(int32_t width, int32_t height, const View& view) {
    FrameBuffer fb(width, height);
    const auto data = fb.data();
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(1 + i % 7);
    }
    fb.scrollX = view.scrollX;
    fb.scrollY = view.scrollY;
    fb.wrapX = view.wrapX;
    fb.wrapY = view.wrapY;
    if (view.masked) {
        auto mask = std::make_shared<morv::Bitmap>(width - 3, height - 2);
        for (int32_t y = 0; y < mask->height(); ++y) {
            for (int32_t x = 0; x < mask->width(); ++x) {
                mask->seti(x, y, (x + 2 * y) % 5 == 0 ? 0 : 1);
            }
        }
        fb.mask = std::move(mask);
    }
    return fb;
}

::testing::AssertionResult samePixels(const FrameBuffer& drawn, const FrameBuffer& walked) {
    const auto a = drawn.data();
    const auto b = walked.data();
    if (std::equal(a.begin(), a.end(), b.begin(), b.end())) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "drawn\n"
                                         << picture(drawn) << "walked\n"
                                         << picture(walked);
}

struct Plot {
    int64_t px;
    int64_t py;
};

// The plots of ellipsei's walk in order, in floating point as its algorithm
// states it (exact for these radii).
std::vector<Plot> ellipseWalk(int32_t radiusX, int32_t radiusY) {
    std::vector<Plot> plots;
    if (radiusX == 0 || radiusY == 0) {
        return plots;
    }
    auto plot = [&](double px, double py) {
        plots.push_back({static_cast<int64_t>(px), static_cast<int64_t>(py)});
    };
    morv::walkEllipse(radiusX, radiusY, plot);
    return plots;
}

// Each plot's span handed to seti column by column, rounded as the target
// rounds, as the algorithm states it; only the rows that land and, on a
// target that does not wrap them, the columns that land are handed over
// (where the ends of the 32-bit range land, every column beyond them too).
void drawWalk(FrameBuffer& fb, const std::vector<Plot>& plots, int32_t x, int32_t y, int32_t color,
              Paint::Fill fill, bool transparent) {
    const int32_t inner = fill.value_or(color);
    int64_t low = INT64_MIN;
    int64_t high = INT64_MAX;
    if (!fb.wrapX) {
        low = -int64_t{fb.scrollX};
        high = low + fb.width() - 1;
    }
    // Only the plots whose rows can land: those of py from the distance of
    // y to the rows that land to the farthest of them, or beyond where the
    // rows past 32 bits land.
    const int64_t rowLow = fb.wrapY ? INT32_MIN : -int64_t{fb.scrollY};
    const int64_t rowHigh = fb.wrapY ? INT32_MAX : rowLow + fb.height() - 1;
    const int64_t nearest = y < rowLow ? rowLow - y : y > rowHigh ? y - rowHigh : 0;
    const int64_t farthest = rowHigh >= INT32_MAX || rowLow <= INT32_MIN
                                 ? INT64_MAX
                                 : std::max(std::abs(rowLow - y), std::abs(rowHigh - y));
    // The walk's py never grows.
    const auto begin = std::partition_point(plots.begin(), plots.end(),
                                            [&](const Plot& p) { return p.py > farthest; });
    const auto end =
        std::partition_point(begin, plots.end(), [&](const Plot& p) { return p.py >= nearest; });
    for (auto p = begin; p != end; ++p) {
        for (const int32_t row : {fb.round(static_cast<double>(y) + static_cast<double>(p->py)),
                                  fb.round(static_cast<double>(y) - static_cast<double>(p->py))}) {
            if (const int64_t at = int64_t{row} + fb.scrollY;
                !fb.wrapY && (at < 0 || at >= fb.height())) {
                continue;
            }
            const int64_t first = x - p->px;
            const int64_t last = x + p->px;
            const int64_t from = low <= INT32_MIN ? first : std::max(first, low);
            const int64_t to = high >= INT32_MAX ? last : std::min(last, high);
            for (int64_t c = from; c <= to; ++c) {
                fb.seti(fb.round(static_cast<double>(c)), row,
                        c == first || c == last ? color : inner, transparent);
            }
        }
    }
}

struct Colors {
    int32_t color;
    Paint::Fill fill;
    bool transparent;
};
// Solid; a fill; an outline; fill 0 written; colour 0 left out; 256, which
// is stored as 0 but written.
const Colors COLORS[] = {{5, std::nullopt, true}, {5, 9, true}, {5, 0, true},
                         {5, 0, false},           {0, 9, true}, {256, 0, true}};

struct Placement {
    int32_t x;
    int32_t y;
    // The target as it is before drawing.
    const FrameBuffer* on;
};

// The ellipse drawn, and walked, into two copies of the target.
::testing::AssertionResult drawsAsWalked(const Placement& at, int32_t radiusX, int32_t radiusY,
                                         const std::vector<Plot>& plots, const Colors& colors) {
    FrameBuffer drawn = *at.on;
    FrameBuffer walked = *at.on;
    Paint::ellipsei(drawn, at.x, at.y, radiusX, radiusY, colors.color, colors.fill,
                    colors.transparent);
    drawWalk(walked, plots, at.x, at.y, colors.color, colors.fill, colors.transparent);
    ::testing::AssertionResult same = samePixels(drawn, walked);
    if (same) {
        return same;
    }
    return same << "radii " << radiusX << ", " << radiusY << " at " << at.x << ", " << at.y
                << ", scroll " << at.on->scrollX << ", " << at.on->scrollY << ", colour "
                << colors.color << " fill " << colors.fill.value_or(-1) << " transparent "
                << colors.transparent;
}

TEST(PaintEllipseVisiblePart, EveryPairOfRadiiUpTo300OnAcrossAndOffTheTarget) {
    constexpr int32_t W = 12;
    constexpr int32_t H = 10;
    const FrameBuffer plain = target(W, H, {});
    const FrameBuffer scrolled = target(W, H, {3, -2, false, true});
    const FrameBuffer masked = target(W, H, {0, 0, false, true});
    const int32_t largest = test::SANITIZED ? 120 : 300;
    for (int32_t rx = -3; rx <= largest; ++rx) {
        for (int32_t ry = -3; ry <= largest; ++ry) {
            const std::vector<Plot> plots = ellipseWalk(rx, ry);
            const int32_t a = std::abs(rx);
            const int32_t b = std::max(ry, 0);
            const auto diagonalX = static_cast<int32_t>(std::lround(a * 0.7071));
            const auto diagonalY = static_cast<int32_t>(std::lround(b * 0.7071));
            const Placement placements[] = {
                {W / 2, H / 2, &plain},
                // The top rows, the first region's.
                {W / 2, 3 + b, &plain},
                // Where the regions change.
                {W / 2 - diagonalX, H / 2 + diagonalY, &scrolled},
                // The right end of the centre row, the second region's.
                {W - 3 - a, H / 2, &plain},
                {W / 2, -b - 2, &plain},
                {-a - 3, H / 2, &masked},
            };
            for (size_t k = 0; k < std::size(placements); ++k) {
                const Colors& colors = COLORS[(rx + 2 * ry + k) % std::size(COLORS)];
                ASSERT_TRUE(drawsAsWalked(placements[k], rx, ry, plots, colors));
            }
        }
    }
}

TEST(PaintEllipseVisiblePart, ThinAndFlatRadiiUpTo1e5) {
    constexpr int32_t W = 12;
    constexpr int32_t H = 10;
    const FrameBuffer plain = target(W, H, {});
    const FrameBuffer scrolled = target(W, H, {3, -2, false, true});
    std::mt19937 random(36);
    const int count = test::SANITIZED ? 30 : 100;
    for (int n = 0; n < count; ++n) {
        // The walk in floating point is exact while radiusX * radiusY < 2^24.
        const int32_t along = std::uniform_int_distribution<int32_t>(300, 100000)(random);
        const int32_t across = std::uniform_int_distribution<int32_t>(1, (1 << 24) / along)(random);
        const int32_t rx = n % 2 == 0 ? along : -across;
        const int32_t ry = n % 2 == 0 ? across : along;
        const std::vector<Plot> plots = ellipseWalk(rx, ry);
        const int32_t a = std::abs(rx);
        const auto diagonalX = static_cast<int32_t>(std::lround(a * 0.7071));
        const auto diagonalY = static_cast<int32_t>(std::lround(ry * 0.7071));
        const Placement placements[] = {{W / 2, H / 2, &plain},
                                        {W / 2, 3 + ry, &plain},
                                        {W / 2 - diagonalX, H / 2 + diagonalY, &scrolled},
                                        {W - 3 - a, H / 2, &scrolled}};
        for (size_t k = 0; k < std::size(placements); ++k) {
            const Colors& colors = COLORS[(n + k) % std::size(COLORS)];
            ASSERT_TRUE(drawsAsWalked(placements[k], rx, ry, plots, colors));
        }
    }
}

TEST(PaintEllipseVisiblePart, ColumnsAndRowsThatWrap) {
    // Four rows, so that the rows are worked out from radii of 33 on (rows
    // that wrap are walked).
    constexpr int32_t W = 9;
    constexpr int32_t H = 4;
    const FrameBuffer wrapped = target(W, H, {0, 0, true});
    const FrameBuffer scrolled = target(W, H, {7, 0, true});
    const FrameBuffer masked = target(W, H, {-4, 1, true, true});
    const FrameBuffer rowsToo = target(W, H, {2, -3, true, false, true});
    for (int32_t rx = -3; rx <= 60; ++rx) {
        for (int32_t ry = -3; ry <= 60; ++ry) {
            const std::vector<Plot> plots = ellipseWalk(rx, ry);
            const int32_t b = std::max(ry, 0);
            const Placement placements[] = {{4, 2, &wrapped},
                                            {-5, 1 + b, &scrolled},
                                            {30, 2 - b / 2, &masked},
                                            {1, 3, &rowsToo}};
            for (size_t k = 0; k < std::size(placements); ++k) {
                const Colors& colors = COLORS[(rx + 3 * ry + k) % std::size(COLORS)];
                ASSERT_TRUE(drawsAsWalked(placements[k], rx, ry, plots, colors));
            }
        }
    }
}

// Rows and columns past 32 bits round onto its ends, which a scroll brings
// into view (the lowest column and row only by wrapping round).
TEST(PaintEllipseVisiblePart, CentresAtTheEndsOfThe32BitRange) {
    const FrameBuffer highEnds = target(12, 6, {-(INT32_MAX - 8), -(INT32_MAX - 3)});
    const FrameBuffer lowColumn = target(12, 6, {INT32_MAX, 0, true});
    const FrameBuffer lowRow = target(12, 6, {INT32_MAX, INT32_MAX, true, false, true});
    const Placement placements[] = {{INT32_MAX, INT32_MAX, &highEnds},
                                    {INT32_MAX - 4, INT32_MAX - 2, &highEnds},
                                    {INT32_MAX - 40, INT32_MAX - 1, &highEnds},
                                    {INT32_MIN, 2, &lowColumn},
                                    {INT32_MIN + 5, 3, &lowColumn},
                                    {INT32_MIN + 3, INT32_MIN + 3, &lowColumn},
                                    {INT32_MAX - 2, INT32_MIN, &highEnds},
                                    {INT32_MIN + 1, INT32_MIN + 2, &lowRow},
                                    {INT32_MAX - 3, INT32_MIN, &lowRow}};
    const int32_t radii[] = {1, 2, 5, 40, 77, 300};
    for (const Placement& at : placements) {
        for (const int32_t rx : radii) {
            for (const int32_t ry : radii) {
                const std::vector<Plot> plots = ellipseWalk(rx, ry);
                for (const Colors& colors : COLORS) {
                    ASSERT_TRUE(drawsAsWalked(at, rx, ry, plots, colors));
                }
            }
        }
    }
}

// The pictures of radii no walk could finish, on a target whose bytes are
// 0: solid with fill 9, and the outline.
struct Huge {
    int32_t x, y, rx, ry;
    View view;
    std::string solid;
    std::string outline;
};

TEST(PaintEllipseVisiblePart, RadiiNear2To31DrawWhatTheirRowsShow) {
    constexpr int32_t R = INT32_MAX;
    const Huge cases[] = {
        {6,
         3,
         R,
         R,
         {},
         grid({"999999999999", "999999999999", "999999999999", "999999999999", "999999999999",
               "999999999999"}),
         grid({"............", "............", "............", "............", "............",
               "............"})},
        // The right end of the centre rows: the second region.
        {8 - R,
         3,
         R,
         R,
         {},
         grid({"999999995...", "999999995...", "999999995...", "999999995...", "999999995...",
               "999999995..."}),
         grid({"........5...", "........5...", "........5...", "........5...", "........5...",
               "........5..."})},
        // The top, the first region, whose top row is 2^15 pixels wide.
        {6,
         2 + (1 << 30),
         1 << 30,
         1 << 30,
         {},
         grid({"............", "............", "999999999999", "999999999999", "999999999999",
               "999999999999"}),
         grid({"............", "............", "555555555555", "............", "............",
               "............"})},
        // Thin: the centre row gets one plot only, its ends far off.
        {6,
         3,
         R,
         1,
         {},
         grid({"............", "............", "999999999999", "999999999999", "999999999999",
               "............"}),
         grid({"............", "............", "555555555555", "............", "555555555555",
               "............"})},
        {6,
         3,
         1,
         R,
         {},
         grid({".....595....", ".....595....", ".....595....", ".....595....", ".....595....",
               ".....595...."}),
         grid({".....5.5....", ".....5.5....", ".....5.5....", ".....5.5....", ".....5.5....",
               ".....5.5...."})},
        // Column and row INT32_MAX at (8, 3): every row from the fourth on
        // lands on row 3, every column from the ninth on on column 8.
        {INT32_MAX - 5,
         INT32_MAX - 5,
         R,
         R,
         {-(INT32_MAX - 8), -(INT32_MAX - 3)},
         grid({"999999995...", "999999995...", "999999995...", "999999995...", "............",
               "............"}),
         grid({"........5...", "........5...", "........5...", "555555555...", "............",
               "............"})},
        // Column INT32_MIN wrapped onto column 11, where the span ends too.
        {INT32_MIN + 5,
         3,
         R,
         R,
         {INT32_MAX, 0, true},
         grid({"999999999995", "999999999995", "999999999995", "999999999995", "999999999995",
               "999999999995"}),
         grid({"...........5", "...........5", "...........5", "...........5", "...........5",
               "...........5"})},
    };
    for (const Huge& c : cases) {
        for (const bool outline : {false, true}) {
            FrameBuffer fb(12, 6);
            fb.scrollX = c.view.scrollX;
            fb.scrollY = c.view.scrollY;
            fb.wrapX = c.view.wrapX;
            Paint::ellipsei(fb, c.x, c.y, c.rx, c.ry, 5, outline ? 0 : 9);
            EXPECT_EQ(picture(fb), outline ? c.outline : c.solid)
                << "radii " << c.rx << ", " << c.ry << " at " << c.x << ", " << c.y;
        }
    }
}

// Lines ---------------------------------------------------------------------

TEST(PaintLineVisiblePart, LongLinesDrawWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(61, 300)) {
        SCOPED_TRACE(setup.describe());
        test::Awkward a(setup.seed);
        struct Line {
            int32_t x0, y0, x1, y1;
        };
        std::vector<Line> lines;
        for (int k = 0; k < 8; ++k) {
            const int32_t x0 = a.integer(-3000, 3000);
            const int32_t y0 = a.integer(-3000, 3000);
            const int32_t sx = a.chance(0.5) ? 1 : -1;
            const int32_t sy = a.chance(0.5) ? 1 : -1;
            const int32_t major = a.integer(1, 6000);
            int32_t minor = a.integer(0, major);
            switch (k % 4) {
            case 0: // horizontal or vertical
                minor = 0;
                break;
            case 1: // diagonal
                minor = major;
                break;
            case 2: { // a slope over a power of two, which adds up exactly
                const int32_t den = 1 << a.integer(0, 10);
                const int32_t times = std::max(1, major / den);
                minor = a.integer(0, den) * times;
                lines.push_back({x0, y0, x0 + sx * den * times, y0 + sy * minor});
                continue;
            }
            default:
                break;
            }
            if (a.chance(0.5)) {
                lines.push_back({x0, y0, x0 + sx * major, y0 + sy * minor});
            } else {
                lines.push_back({x0, y0, x0 + sx * minor, y0 + sy * major});
            }
        }
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& b) {
            for (const Line& l : lines) {
                Paint::linei(b, l.x0, l.y0, l.x1, l.y1, 3 + (l.x0 & 3));
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

// The walk as linei's algorithm states it, for at most the given number of
// plots: the lines below leave the target for good before that.
void walkLine(morv::Bitmap& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color,
              int64_t plots) {
    const auto dx = static_cast<double>(std::abs(int64_t{x1} - x0));
    const auto dy = static_cast<double>(std::abs(int64_t{y1} - y0));
    int64_t x = x0;
    int64_t y = y0;
    double a = 0;
    for (int64_t n = 0; n < plots && !(n > 0 && x == x1 && y == y1); ++n) {
        b.seti(static_cast<int32_t>(x), static_cast<int32_t>(y), color, false);
        if (dx > dy) {
            x += x1 > x0 ? 1 : -1;
            a += dy / dx;
            if (a > 0.5) {
                y += y1 > y0 ? 1 : -1;
                a -= 1;
            }
        } else {
            y += y1 > y0 ? 1 : -1;
            a += dx / dy;
            if (a > 0.5) {
                x += x1 > x0 ? 1 : -1;
                a -= 1;
            }
        }
    }
}

TEST(PaintLineVisiblePart, LinesAcrossThe32BitRange) {
    struct Case {
        int32_t x0, y0, x1, y1;
        std::string expected;
    } cases[] = {
        {INT32_MIN, 2, INT32_MAX, 2, grid({"........", "........", "77777777", "........"})},
        {2, INT32_MAX, 2, INT32_MIN, grid({"..7.....", "..7.....", "..7.....", "..7....."})},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX,
         grid({"7.......", ".7......", "..7.....", "...7...."})},
        {INT32_MAX, INT32_MIN + 3, INT32_MIN, INT32_MAX,
         grid({"..7.....", ".7......", "7.......", "........"})},
    };
    for (const Case& c : cases) {
        FrameBuffer fb(8, 4);
        Paint::linei(fb, c.x0, c.y0, c.x1, c.y1, 7);
        EXPECT_EQ(picture(fb), c.expected)
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
    }
}

// A slope over a power of two comes back to the same fraction every few
// pixels, so the part on the target is the part a short line from such a
// pixel draws; other slopes from a point on the target end with it.
TEST(PaintLineVisiblePart, LongLinesFromFarOffEnterAsShortOnesDo) {
    struct Case {
        int32_t x0, y0, x1, y1;
        // A short line through the target with the same slope, from a pixel
        // where the long one's fraction is 0 too.
        int32_t fromX, fromY, toX, toY;
    } cases[] = {
        {-(1 << 29), -(1 << 28), 1 << 29, 1 << 28, -32, -16, 32, 16},
        {-(1 << 29), -(3 << 27), 1 << 29, 3 << 27, -32, -24, 32, 24},
        {1 << 29, -(5 << 25), -(1 << 29), 5 << 25, 32, -10, -32, 10},
        {-(7 << 23), 1 << 29, 7 << 23, -(1 << 29), -7, 64, 7, -64},
    };
    for (const View& view : {View{}, View{3, -1}, View{-2, 2, true, true}}) {
        for (const Case& c : cases) {
            FrameBuffer drawn = target(8, 6, view);
            FrameBuffer shortLine = target(8, 6, view);
            Paint::linei(drawn, c.x0, c.y0, c.x1, c.y1, 0);
            Paint::linei(shortLine, c.fromX, c.fromY, c.toX, c.toY, 0);
            EXPECT_TRUE(samePixels(drawn, shortLine)) << c.x0 << ", " << c.y0;
        }
    }
    for (const auto& [x1, y1] : std::vector<std::pair<int32_t, int32_t>>{
             {INT32_MAX, 1000000007}, {-2000000011, INT32_MIN}, {3, INT32_MAX}}) {
        FrameBuffer drawn = target(8, 6, {});
        FrameBuffer walked = target(8, 6, {});
        Paint::linei(drawn, 2, 3, x1, y1, 0);
        walkLine(walked, 2, 3, x1, y1, 0, 64);
        EXPECT_TRUE(samePixels(drawn, walked)) << "to " << x1 << ", " << y1;
    }
}

} // namespace
