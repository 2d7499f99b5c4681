// Rectangles, ellipses and lines written straight into a frame buffer
// against the same shapes through seti: sizes and positions past every edge,
// negative sizes, shapes larger than a wrapping target, colour 0 with and
// without transparency, 256 (stored as 0 but not transparent), and targets
// with a round of their own.

#include "morv/Paint.h"

#include "morv/FrameBuffer.h"
#include "tests/support/TargetPair.h"

#include <gtest/gtest.h>

namespace {

using morv::Paint;
using test::Awkward;

// About one colour in ten is 256. Of the rest, a tenth are 0 and the others come from a.integer(1,
// 28).
int32_t randomColor(Awkward& a) {
    return a.chance(0.1) ? 256 : a.chance(0.1) ? 0 : a.integer(1, 28);
}

Paint::Fill randomFill(Awkward& a) {
    // An empty Fill paints the interior in the outline colour; about three fills in ten are empty.
    return a.chance(0.3) ? Paint::Fill() : Paint::Fill(randomColor(a));
}

TEST(PaintFastPath, RectanglesDrawWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(51, 800)) {
        SCOPED_TRACE(setup.describe());
        // Awkward is seeded from the setup, so a setup named by SCOPED_TRACE draws the same shapes
        // again.
        Awkward a(setup.seed);
        // Corners reach past every edge and sizes go negative, so both clipping and the backward
        // spans of negative sizes are exercised.
        const int32_t x = a.integer(-25, 25);
        const int32_t y = a.integer(-20, 20);
        const int32_t width = a.integer(-45, 45);
        const int32_t height = a.integer(-40, 40);
        const int32_t color = randomColor(a);
        const Paint::Fill fill = randomFill(a);
        const bool transparent = a.chance(0.5);
        // The float rectangle takes its own position, size and colour but shares the fill and
        // transparency.
        const double rx = a.real(-25, 25), ry = a.real(-20, 20);
        const double rw = a.real(-45, 45), rh = a.real(-40, 40);
        const int32_t rectColor = randomColor(a);
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            // Both rectangles go into the same target, so the float one is drawn over the integer
            // one.
            Paint::recti(target, x, y, width, height, color, fill, transparent);
            // Not the huge sizes, which seti would take for ever to draw.
            if (std::abs(rw) < 1e6 && std::abs(rh) < 1e6) {
                Paint::rect(target, rx, ry, rw, rh, rectColor, fill, transparent);
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

TEST(PaintFastPath, EllipsesDrawWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(52, 800)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        const int32_t x = a.integer(-20, 30);
        const int32_t y = a.integer(-15, 25);
        // Radii start at -3 so that negative and zero radii are compared too.
        const int32_t radiusX = a.integer(-3, 25);
        const int32_t radiusY = a.integer(-3, 20);
        const int32_t color = randomColor(a);
        const Paint::Fill fill = randomFill(a);
        const bool transparent = a.chance(0.5);
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            Paint::ellipsei(target, x, y, radiusX, radiusY, color, fill, transparent);
        });
        EXPECT_TRUE(pair.same());
    }
}

TEST(PaintFastPath, LinesDrawWhatSetiDraws) {
    for (const test::TargetSetup& setup : test::randomSetups(53, 600)) {
        SCOPED_TRACE(setup.describe());
        Awkward a(setup.seed);
        test::TargetPair pair(setup);
        struct Line {
            int32_t x0, y0, x1, y1, color;
        };
        std::vector<Line> lines;
        // Each setup draws eight lines in order, so where they cross, later lines overwrite
        // earlier ones.
        for (int k = 0; k < 8; ++k) {
            lines.push_back({a.integer(-30, 40), a.integer(-30, 40), a.integer(-30, 40),
                             a.integer(-30, 40), randomColor(a)});
        }
        pair.draw([&](morv::Bitmap& target) {
            for (const Line& l : lines) {
                Paint::linei(target, l.x0, l.y0, l.x1, l.y1, l.color);
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

// Lines from and to the 32-bit extremes end where seti's would, without
// overflowing.
TEST(PaintFastPath, LinesAtTheEdgesOfTheCoordinates) {
    // Each pair of ends is a few pixels from INT32_MAX or INT32_MIN, so a step or a difference
    // taken in 32 bits past them would overflow.
    const int32_t ENDS[][4] = {{INT32_MAX - 3, 0, INT32_MAX, 2},
                               {INT32_MIN + 2, 1, INT32_MIN, 4},
                               {0, INT32_MAX - 2, 3, INT32_MAX},
                               {INT32_MAX, INT32_MAX, INT32_MAX - 2, INT32_MAX - 1}};
    for (const test::TargetSetup& setup : test::randomSetups(54, 40)) {
        SCOPED_TRACE(setup.describe());
        test::TargetPair pair(setup);
        pair.draw([&](morv::Bitmap& target) {
            for (const auto& e : ENDS) {
                Paint::linei(target, e[0], e[1], e[2], e[3], 7);
            }
        });
        EXPECT_TRUE(pair.same());
    }
}

} // namespace
