/*
 * Pins down how Paint draws lines, rectangles, ellipses and shapes. Results are read either as the
 * picture of a small Bitmap, where each value shows as a hex digit and 0 as a dot, or as the
 * ordered seti calls a RecordingBitmap logs. Float, vector, centred and Shape forms are checked
 * against the integer primitive they reduce to, and every primitive is shown to use the target's
 * round function.
 */
#include "morv/Paint.h"

#include "morv/geom/Rect.h"
#include "morv/geom/Vec.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"
#include "tests/support/RecordingBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using morv::Bitmap;
using morv::Paint;
using morv::Shape;
using test::grid;
using test::picture;
using test::RecordingBitmap;
using test::SetiCall;

// The positions handed to seti, in order.
std::vector<std::pair<int32_t, int32_t>> positions(const RecordingBitmap& b) {
    // Keeps only the coordinates of each logged call, so tests compare where pixels went and
    // ignore their values.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const SetiCall& c : b.calls) {
        out.emplace_back(c.x, c.y);
    }
    return out;
}

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Lines -------------------------------------------------------------------

TEST(PaintLine, PlotsTheStartButNotTheEndPoint) {
    // From 0,0 to 4,2, each x step adds 2/4 to the accumulator. At x=1 it is 0.5, so y stays 0; at
    // x=2 it is 1.0, so y moves to 1 and the accumulator drops back to 0; at x=3 it is 0.5 again,
    // so y stays 1.
    struct Case {
        int32_t x0, y0, x1, y1;
        Points plotted;
    } cases[] = {
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {5, 5, 5, 5, {}},
        {0, 0, 0, -2, {{0, 0}, {0, -1}}},
        // The minor axis steps when the accumulator exceeds 0.5, not when it reaches it.
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, -3, 3, {{0, 0}, {-1, 1}, {-2, 2}}},
        {INT32_MAX - 2,
         INT32_MIN,
         INT32_MAX,
         INT32_MIN,
         {{INT32_MAX - 2, INT32_MIN}, {INT32_MAX - 1, INT32_MIN}}},
    };
    for (const Case& c : cases) {
        RecordingBitmap b(8, 8);
        // Calls are logged even off the 8 by 8 bitmap. This lets the INT32_MAX case show that the
        // walk stops one short of its end without overflowing.
        Paint::linei(b, c.x0, c.y0, c.x1, c.y1, 3);
        EXPECT_EQ(positions(b), c.plotted)
            << c.x0 << ", " << c.y0 << " to " << c.x1 << ", " << c.y1;
    }
}

TEST(PaintLine, DrawsIntoThePicture) {
    Bitmap b(6, 4);
    // A slope of 1/2 moves down one row every two columns; the end pixel 6,3 is not plotted, so
    // the bottom row stays empty.
    Paint::linei(b, 0, 0, 6, 3, 7);
    EXPECT_EQ(picture(b), grid({
                              "77....",
                              "..77..",
                              "....77",
                              "......",
                          }));
}

TEST(PaintLine, AlwaysWritesColourZeroIncluded) {
    Bitmap b(4, 1);
    b.fill(5);
    // Colour 0 overwrites 5 on the three plotted pixels; only the end pixel at x=3 keeps its 5.
    Paint::linei(b, 0, 0, 3, 0, 0);
    EXPECT_EQ(picture(b), grid({"...5"}));
}

TEST(PaintLine, FloatsAreRoundedByTheBitmap) {
    Bitmap b(4, 2);
    // The default round truncates: the ends become 0,1 and 3,1, giving columns 0 to 2 of row 1.
    Paint::line(b, 0.9, 1.9, 3.9, 1.2, 2);
    EXPECT_EQ(picture(b), grid({"....", "222."}));
}

TEST(PaintLine, EndsAfterItsLengthWhenAReplacedRoundMissesTheEndPoint) {
    RecordingBitmap b(8, 2);
    // With every rounded value one higher, the plots never land on the end point 3,0. Stopping
    // after three plots shows that the walk is bounded by the line's length.
    b.setRound([](double v) { return morv::toInt(v) + 1; }); // 0 becomes 1
    Paint::linei(b, 0, 0, 3, 0, 1);
    EXPECT_EQ(b.calls.size(), 3u);
}

// Rectangles --------------------------------------------------------------

TEST(PaintRect, BorderInColourInteriorInFill) {
    // Colour 1 draws the border and the fill draws the interior. No fill paints everything in
    // colour 1; fill 0 is skipped when transparent and written as 0 otherwise. A negative size
    // spans backwards from its corner, as 5 with width -3 covers columns 2 to 4. A side of 1 or 2
    // is all border, and a zero side draws nothing.
    struct Case {
        int32_t x, y, w, h;
        std::optional<int32_t> fill;
        bool transparent;
        std::string expected;
    } cases[] = {
        {1, 1, 3, 2, 2, true, grid({"eeeeee", "e111ee", "e111ee", "eeeeee"})},
        {0, 0, 3, 3, 2, true, grid({"111eee", "121eee", "111eee", "eeeeee"})},
        {0, 0, 5, 4, std::nullopt, true, grid({"11111e", "11111e", "11111e", "11111e"})},
        {0, 0, 5, 4, 0, true, grid({"11111e", "1eee1e", "1eee1e", "11111e"})},
        {0, 0, 5, 4, 0, false, grid({"11111e", "1...1e", "1...1e", "11111e"})},
        {5, 0, -3, 2, 2, true, grid({"ee111e", "ee111e", "eeeeee", "eeeeee"})},
        {2, 3, 2, -3, 2, true, grid({"ee11ee", "ee11ee", "ee11ee", "eeeeee"})},
        {4, 1, 1, 3, 2, true, grid({"eeeeee", "eeee1e", "eeee1e", "eeee1e"})},
        {-1, -1, 8, 6, 2, true, grid({"222222", "222222", "222222", "222222"})},
        {0, 0, 0, 3, 2, true, grid({"eeeeee", "eeeeee", "eeeeee", "eeeeee"})},
        {0, 0, 3, 0, 2, true, grid({"eeeeee", "eeeeee", "eeeeee", "eeeeee"})},
    };
    for (const Case& c : cases) {
        Bitmap b(6, 4);
        b.fill(14);
        Paint::recti(b, c.x, c.y, c.w, c.h, 1, c.fill, c.transparent);
        EXPECT_EQ(picture(b), c.expected) << c.x << ", " << c.y << " size " << c.w << " x " << c.h;
    }
}

TEST(PaintRect, SizesBeyond32BitsStayDefined) {
    RecordingBitmap b(4, 4);
    // Spans whose far end lies past INT32_MAX or below INT32_MIN are compared call for call, so
    // any wrapped position would show up as an extra entry.
    Paint::recti(b, INT32_MAX - 1, 0, 5, 2, 1);
    EXPECT_EQ(positions(b), (Points{{INT32_MAX - 1, 0}, {INT32_MAX - 1, 1}}));
    b.calls.clear();
    Paint::recti(b, INT32_MIN + 1, INT32_MIN + 1, -5, -1, 1);
    EXPECT_EQ(positions(b), (Points{{INT32_MIN, INT32_MIN}}));
}

TEST(PaintRect, FloatVectorRectAndCentredForms) {
    auto draw = [](auto&& paint) {
        Bitmap b(12, 12);
        paint(b);
        return picture(b);
    };
    const std::string corner = draw([](Bitmap& b) { Paint::recti(b, 8, 8, 3, 3, 1); });
    // Truncation turns 8.9, 8.2, 3.7, 3.1 into 8, 8, 3, 3, the same rectangle as the integer form.
    EXPECT_EQ(draw([](Bitmap& b) { Paint::rect(b, 8.9, 8.2, 3.7, 3.1, 1); }), corner);
    EXPECT_EQ(draw([](Bitmap& b) {
                  // The vector form truncates 8.5, 8.5 and the width 3.5 the same way.
                  Paint::rect_v(b, morv::geom::Vec{8.5, 8.5}, 3.5, 3, 1);
              }),
              corner);
    EXPECT_EQ(draw([](Bitmap& b) { Paint::rect_r(b, morv::geom::Rect(8, 8, 3, 3), 1); }), corner);
    // 10 - 1.5 = 8.5 truncates to 8: columns and rows 8..10.
    EXPECT_EQ(draw([](Bitmap& b) { Paint::rect_c(b, 10, 10, 3, 3, 1); }), corner);
    EXPECT_EQ(draw([](Bitmap& b) { Paint::rect_cv(b, morv::geom::Vec{10, 10}, 3, 3, 1); }), corner);
}

// Ellipses ----------------------------------------------------------------

TEST(PaintEllipse, SmallestCircleIsAPlus) {
    Bitmap b(13, 13);
    // Radius 1 with colour 1 and fill 2 puts the four tips in colour and the centre in fill.
    Paint::ellipsei(b, 10, 10, 1, 1, 1, 2);
    Bitmap expected(13, 13);
    for (auto [x, y] : Points{{10, 9}, {9, 10}, {11, 10}, {10, 11}}) {
        expected.seti(x, y, 1);
    }
    expected.seti(10, 10, 2); // the one pixel between the ends of the centre row
    EXPECT_EQ(picture(b), picture(expected));
}

TEST(PaintEllipse, SpansAreDrawnBelowThenAboveColumnByColumn) {
    RecordingBitmap b(13, 13);
    // After the bottom and top tips, each centre-row column from 9 to 11 is logged twice in a row.
    Paint::ellipsei(b, 10, 10, 1, 1, 1, 2);
    // The centre row is drawn twice.
    EXPECT_EQ(
        positions(b),
        (Points{{10, 11}, {10, 9}, {9, 10}, {9, 10}, {10, 10}, {10, 10}, {11, 10}, {11, 10}}));
    EXPECT_EQ(b.calls[4].value, 2) << "the middle of a span is in fill";
}

TEST(PaintEllipse, GoldenShapes) {
    // A negative radiusX draws as its absolute value, while a negative or zero radiusY, like a
    // zero radiusX, draws nothing.
    struct Case {
        int32_t w, h, x, y, rx, ry;
        std::optional<int32_t> fill;
        std::string expected;
    } cases[] = {
        {9, 7, 4, 3, 4, 3, 2,
         grid({"ee12221ee", "e1222221e", "122222221", "122222221", "122222221", "e1222221e",
               "ee12221ee"})},
        // Outline: fill 0 leaves the interior as it was.
        {9, 7, 4, 3, 4, 3, 0,
         grid({"ee11111ee", "e1eeeee1e", "1eeeeeee1", "1eeeeeee1", "1eeeeeee1", "e1eeeee1e",
               "ee11111ee"})},
        // The flat top and bottom runs of a wide ellipse are in fill but for their ends.
        {11, 5, 5, 2, 5, 2, 2,
         grid({"ee1222221ee", "e122222221e", "12222222221", "e122222221e", "ee1222221ee"})},
        {11, 5, 5, 2, 5, 2, 0,
         grid({"ee1111111ee", "e1eeeeeee1e", "1eeeeeeeee1", "e1eeeeeee1e", "ee1111111ee"})},
        {7, 7, 3, 3, 3, 3, std::nullopt,
         grid({"ee111ee", "e11111e", "1111111", "1111111", "1111111", "e11111e", "ee111ee"})},
        {5, 9, 2, 4, 2, 4, 2,
         grid({"ee1ee", "e121e", "12221", "12221", "12221", "12221", "12221", "e121e", "ee1ee"})},
        // Only the square of radiusX is used.
        {5, 5, 2, 2, -2, 2, 2, grid({"e121e", "12221", "12221", "12221", "e121e"})},
        {5, 5, 2, 2, 2, -2, 2, grid({"eeeee", "eeeee", "eeeee", "eeeee", "eeeee"})},
        {5, 5, 2, 2, 0, 2, 2, grid({"eeeee", "eeeee", "eeeee", "eeeee", "eeeee"})},
        {5, 5, 2, 2, 2, 0, 2, grid({"eeeee", "eeeee", "eeeee", "eeeee", "eeeee"})},
    };
    for (const Case& c : cases) {
        Bitmap b(c.w, c.h);
        b.fill(14);
        Paint::ellipsei(b, c.x, c.y, c.rx, c.ry, 1, c.fill);
        EXPECT_EQ(picture(b), c.expected) << "radii " << c.rx << ", " << c.ry;
    }
}

TEST(PaintEllipse, RadiiBeyondThe32BitRangeOfTheProductsStayRound) {
    // 300^4 leaves 32 bits; the outline must still lie on the circle.
    const int32_t r = 300;
    Bitmap b(2 * r + 1, 2 * r + 1);
    // Fill 0 over a zeroed bitmap leaves only the outline lit, so every nonzero pixel can be
    // checked against the circle.
    Paint::ellipsei(b, r, r, r, r, 1, 0);
    int plotted = 0;
    for (int32_t y = 0; y <= 2 * r; ++y) {
        for (int32_t x = 0; x <= 2 * r; ++x) {
            if (b.get(x, y) != 0) {
                ++plotted;
                EXPECT_NEAR(std::hypot(x - r, y - r), r, 1.0) << x << ", " << y;
                EXPECT_EQ(b.get(2 * r - x, y), 1) << "mirrored across x";
                EXPECT_EQ(b.get(x, 2 * r - y), 1) << "mirrored across y";
            }
        }
    }
    EXPECT_EQ(b.get(0, r), 1);
    EXPECT_EQ(b.get(r, 0), 1);
    // More than 1200 lit pixels, four times the radius, demands a dense outline rather than just
    // the tips checked above.
    EXPECT_GT(plotted, 4 * r);
}

TEST(PaintEllipse, FloatCircleAndEllipseForms) {
    auto draw = [](auto&& paint) {
        Bitmap b(8, 8);
        paint(b);
        return picture(b);
    };
    const std::string expected = draw([](Bitmap& b) { Paint::ellipsei(b, 4, 3, 2, 2, 1, 2); });
    // Every float form truncates to the integer ellipse at 4, 3 with radii 2: 2.99 becomes 2, and
    // circlev's 4.5, 3.5, 2.5 become 4, 3, 2.
    EXPECT_EQ(draw([](Bitmap& b) { Paint::circle(b, 4.9, 3.1, 2.99, 1, 2); }), expected);
    EXPECT_EQ(draw([](Bitmap& b) {
                  Paint::circlev(b, morv::geom::Vec{4.5, 3.5}, 2.5, 1, 2);
              }),
              expected);
    EXPECT_EQ(draw([](Bitmap& b) { Paint::ellipse(b, 4.2, 3.8, 2.1, 2.9, 1, 2); }), expected);
}

// Shapes and rounding -----------------------------------------------------

TEST(PaintShape, DrawsCentredRectanglesAndCircles) {
    Bitmap b(14, 14);
    // RECT's centre 10,10 less half of 4 by 2 gives the corner 8, 9 drawn below; CIRCLE becomes
    // ellipsei with equal radii.
    Paint::shape(b, Shape::RECT(10, 10, 4, 2), 1);
    Paint::shape(b, Shape::CIRCLE(2, 2, 1), 3);
    Bitmap expected(14, 14);
    Paint::recti(expected, 8, 9, 4, 2, 1);
    Paint::ellipsei(expected, 2, 2, 1, 1, 3);
    EXPECT_EQ(picture(b), picture(expected));
    // Always transparent: a fill of 0 leaves the interior.
    Bitmap outline(6, 6);
    outline.fill(5);
    // The centred 4 by 4 square has its corner at 1, 1, and fill 0 leaves the 5s inside it.
    Paint::shape(outline, Shape::RECT(3, 3, 4, 4), 1, 0);
    EXPECT_EQ(picture(outline), grid({"555555", "511115", "515515", "515515", "511115", "555555"}));
}

TEST(PaintRound, EveryPrimitiveUsesTheTargetsRound) {
    auto nullRound = [] {
        Bitmap b(4, 4);
        b.setRound(nullptr);
        return b;
    };
    Bitmap b = nullRound();
    EXPECT_MORV_ERROR(Paint::linei(b, 0, 0, 2, 2, 1), "Null Function Pointer");
    EXPECT_MORV_ERROR(Paint::recti(b, 0, 0, 2, 2, 1), "Null Function Pointer");
    EXPECT_MORV_ERROR(Paint::ellipsei(b, 1, 1, 1, 1, 1), "Null Function Pointer");
    EXPECT_MORV_ERROR(Paint::rect_c(b, 1, 1, 2, 2, 1), "Null Function Pointer");
    EXPECT_MORV_ERROR(Paint::shape(b, Shape::CIRCLE(1, 1, 1), 1), "Null Function Pointer");
    // The blank picture shows that none of the primitives wrote a pixel before throwing.
    EXPECT_EQ(picture(b), grid({"....", "....", "....", "...."}));

    Bitmap nearest(6, 2);
    nearest.setRound([](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); });
    // Rounding to nearest gives corner 1, 0 and size 3 by 1, from floor(0.5+0.5), floor(0.4+0.5),
    // floor(2.5+0.5) and floor(1.2+0.5). Position and size are rounded separately.
    Paint::rect(nearest, 0.5, 0.4, 2.5, 1.2, 1);
    EXPECT_EQ(picture(nearest), grid({".111..", "......"}));
}

} // namespace
