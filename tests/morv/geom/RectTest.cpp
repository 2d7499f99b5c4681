/*
 * Tests Rect's static and member geometry helpers, where a rectangle is given by its corner x and
 * y plus its width and height.
 */
#include "morv/geom/Rect.h"

#include <gtest/gtest.h>

namespace {

using morv::geom::Rect;

// Overlap must be strictly positive on both axes, so a shared edge or corner does not count, while
// a zero-size rectangle strictly inside another does. Negative sizes are used as given, so a width
// of -10 does not cover -10 to 0. The static and member forms must agree.
TEST(Rect, IntersectIsStrictOnCentres) {
    struct Case {
        double x1, y1, w1, h1, x2, y2, w2, h2;
        bool expected;
    } cases[] = {
        {0, 0, 10, 10, 10, 0, 10, 10, false}, // shared edge
        {0, 0, 10, 10, 9.5, 9.5, 10, 10, true},
        {5, 5, 0, 0, 0, 0, 10, 10, true},    // empty rectangle strictly inside
        {5, 5, 0, 0, 5, 5, 0, 0, false},     // both of width 0
        {0, 0, 10, 10, 10, 10, 5, 5, false}, // shared corner
        {0, 0, -10, 10, -5, 0, 2, 2, false}, // negative sizes are not corrected
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rect::intersect(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.expected)
            << c.x2 << "," << c.y2;
        EXPECT_EQ(Rect(c.x1, c.y1, c.w1, c.h1).instersects(Rect(c.x2, c.y2, c.w2, c.h2)),
                  c.expected);
    }
}

// Unlike intersect, the point tests include the boundary on both sides.
TEST(Rect, EdgesCountAsInside) {
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.point_inside({10, 10}));
    EXPECT_TRUE(r.point_inside({0, 0}));
    EXPECT_FALSE(r.point_inside({10.5, 5}));
    EXPECT_TRUE(Rect::inside(0, 0, 10, 10, 10, 5));
    EXPECT_FALSE(Rect::inside(0, 0, 10, 10, 10.5, 5));
}

// center subtracts half the size from the given middle, and center_vs accepts any type with width
// and height. of keeps a rectangle's corner, while center_r treats its x as a middle: 1 - 3 / 2 =
// -0.5.
TEST(Rect, CenterBuildsFromTheMiddle) {
    const Rect r = Rect::center(10, 10, 4, 2);
    EXPECT_EQ(r.x, 8);
    EXPECT_EQ(r.y, 9);
    EXPECT_EQ(r.right(), 12);
    EXPECT_EQ(r.bottom(), 11);
    struct Size {
        double width, height;
    };
    const Rect s = Rect::center_vs({0, 0}, Size{2, 4});
    EXPECT_EQ(s.x, -1);
    EXPECT_EQ(s.y, -2);
    const Rect corner = Rect::of(Rect(1, 2, 3, 4));
    const Rect centred = Rect::center_r(Rect(1, 2, 3, 4));
    EXPECT_EQ(corner.x, 1);
    EXPECT_EQ(centred.x, -0.5);
}

} // namespace
