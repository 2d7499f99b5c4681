/*
 * Checks Collider::collide against a table of circle, rectangle and mixed pairs, where the result
 * is either NONE or an offset pointing from the first shape toward the second, with the overlap as
 * its length. Every case is also run with the shapes swapped, which must negate the offset.
 * samePush compares results within 1e-9 so that the square roots in corner pushes do not break
 * exact equality. PrintTo gives Google Test a readable form of a result in failure messages.
 */
#include "morv/collisions/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace morv::collisions {

// Google Test finds this printer by argument-dependent lookup because it sits in CollisionResult's
// namespace; PrintToString in samePush relies on it.
void PrintTo(const CollisionResult& r, std::ostream* os) {
    if (r.isOffset()) {
        *os << "OFFSET(" << r.x << ", " << r.y << ")";
    } else {
        *os << "NONE";
    }
}

} // namespace morv::collisions

namespace {

using morv::Shape;
using morv::collisions::Collider;
using morv::collisions::CollisionResult;

// Radius minus the distance from the centre to the pushing corner.
constexpr double kCorner = 3.0 - 2.8284271247461903;  // (5, 5) to (7, 7)
constexpr double kInside = 10.0 - 5.6568542494923806; // (-1, -1) to (3, 3)

::testing::AssertionResult samePush(const CollisionResult& actual,
                                    const CollisionResult& expected) {
    // A NONE result matches any other NONE without looking at x and y, while an offset must match
    // the expected kind and both components within 1e-9.
    if (actual.isOffset() != expected.isOffset() ||
        (expected.isOffset() &&
         (std::abs(actual.x - expected.x) > 1e-9 || std::abs(actual.y - expected.y) > 1e-9))) {
        return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " instead of "
                                             << ::testing::PrintToString(expected);
    }
    return ::testing::AssertionSuccess();
}

TEST(Collider, PushesFromTheFirstShapeTowardTheSecond) {
    // Corner pushes run along a diagonal, so each component is the push length divided by the
    // square root of two: the circle at (7, 7) of radius 3 is 2.828 from corner (5, 5), kCorner is
    // about 0.1716 and d about 0.1213.
    const double d = kCorner / std::sqrt(2.0);
    const double e = kInside / std::sqrt(2.0);
    // The expected offsets treat the x and y of both shapes as centres: RECT(0, 0, 10, 10) spans
    // -5 to 5, so CIRCLE(7, 0, 3) reaches x = 4 and is pushed 1 along x. A circle centred within
    // the rectangle's x or y span, edge included as for CIRCLE(5, 7, 3), is pushed along the other
    // axis. Beyond both spans it is pushed from the corner, and CIRCLE(7.5, 7.5, 3) is 3.54 from
    // that corner, so the result is NONE.
    struct Case {
        std::string what;
        Shape a, b;
        // Touching circles give NONE, as does a corner at exactly the radius of 5, while touching
        // rectangles give OFFSET(0, 0). Shared centres push by zero. The diagonal circles are 5
        // apart with radii summing to 10, so the overlap of 5 along (3, 4) / 5 gives (3, 4).
        CollisionResult expected;
    } cases[] = {
        {"overlapping circles", Shape::CIRCLE(0, 0, 5), Shape::CIRCLE(8, 0, 5),
         CollisionResult::OFFSET(2, 0)},
        {"touching circles", Shape::CIRCLE(0, 0, 5), Shape::CIRCLE(10, 0, 5),
         CollisionResult::NONE},
        {"circles on one centre", Shape::CIRCLE(3, 3, 1), Shape::CIRCLE(3, 3, 2),
         CollisionResult::OFFSET(0, 0)},
        {"diagonal circles", Shape::CIRCLE(0, 0, 5), Shape::CIRCLE(3, 4, 5),
         CollisionResult::OFFSET(3, 4)},
        {"smaller x overlap", Shape::RECT(0, 0, 10, 10), Shape::RECT(8, 3, 10, 10),
         CollisionResult::OFFSET(2, 0)},
        {"smaller y overlap", Shape::RECT(0, 0, 10, 10), Shape::RECT(-3, -8, 10, 10),
         CollisionResult::OFFSET(0, -2)},
        {"touching edges", Shape::RECT(0, 0, 10, 10), Shape::RECT(10, 0, 10, 10),
         CollisionResult::OFFSET(0, 0)},
        {"touching corners", Shape::RECT(0, 0, 10, 10), Shape::RECT(10, 10, 10, 10),
         CollisionResult::OFFSET(0, 0)},
        {"apart", Shape::RECT(0, 0, 10, 10), Shape::RECT(10.5, 0, 10, 10), CollisionResult::NONE},
        {"equal overlaps push along y", Shape::RECT(0, 0, 10, 10), Shape::RECT(6, 6, 10, 10),
         CollisionResult::OFFSET(0, 4)},
        {"one centre", Shape::RECT(0, 0, 4, 2), Shape::RECT(0, 0, 2, 4),
         CollisionResult::OFFSET(0, 0)},
        {"circle in the row band", Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(7, 0, 3),
         CollisionResult::OFFSET(1, 0)},
        {"circle in the column band", Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(0, -6, 3),
         CollisionResult::OFFSET(0, -2)},
        {"circle on the band's edge", Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(5, 7, 3),
         CollisionResult::OFFSET(0, 1)},
        {"circle off a corner", Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(7, 7, 3),
         CollisionResult::OFFSET(d, d)},
        {"bounding square overlaps, circle does not", Shape::RECT(0, 0, 10, 10),
         Shape::CIRCLE(7.5, 7.5, 3), CollisionResult::NONE},
        {"off the top-left corner", Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(-7, -7, 3),
         CollisionResult::OFFSET(-d, -d)},
        {"off the bottom-left corner", Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(-7, 7, 3),
         CollisionResult::OFFSET(-d, d)},
        // Every corner lies inside the circle: the first in the order pushes.
        {"first corner, not the nearest", Shape::RECT(0, 0, 2, 2), Shape::CIRCLE(3, 3, 10),
         CollisionResult::OFFSET(e, e)},
        {"corner only touching", Shape::RECT(0, 0, 2, 2), Shape::CIRCLE(4, 5, 5),
         CollisionResult::NONE},
    };
    // Swapping the shapes must give the same push reversed, and zero offsets negate to minus zero,
    // which still passes the tolerance check.
    for (const Case& c : cases) {
        EXPECT_TRUE(samePush(Collider::collide(c.a, c.b), c.expected)) << c.what;
        const CollisionResult swapped = c.expected.isOffset()
                                            ? CollisionResult::OFFSET(-c.expected.x, -c.expected.y)
                                            : CollisionResult::NONE;
        EXPECT_TRUE(samePush(Collider::collide(c.b, c.a), swapped)) << c.what << ", swapped";
    }
}

// Fixes the sizes behind e and d: the circle's centre is 4√2 ≈ 5.657 from (-1, -1), so the push is
// 10 - 5.657 = 4.343, or 3.0711 per axis; the corner case gives 0.1716 / √2 ≈ 0.1213.
TEST(Collider, FirstCornerPushIsLarge) {
    // RECT(0, 0, 2, 2) and CIRCLE(3, 3, 10): about (3.0711, 3.0711) from (-1, -1).
    const CollisionResult r = Collider::collide(Shape::RECT(0, 0, 2, 2), Shape::CIRCLE(3, 3, 10));
    ASSERT_TRUE(r.isOffset());
    EXPECT_NEAR(r.x, 3.0711, 1e-4);
    EXPECT_NEAR(r.y, 3.0711, 1e-4);
    const CollisionResult corner =
        Collider::collide(Shape::RECT(0, 0, 10, 10), Shape::CIRCLE(7, 7, 3));
    EXPECT_NEAR(corner.x, 0.1213, 1e-4);
}

// Shapes 50 units apart compare equal to the NONE constant, and after contain the first shape's x
// is still 0.
TEST(Collider, NoneIsOneSharedValueAndContainDoesNothing) {
    const Shape a = Shape::CIRCLE(0, 0, 1);
    const Shape b = Shape::RECT(50, 50, 1, 1);
    EXPECT_EQ(Collider::collide(a, b), CollisionResult::NONE);
    Collider::contain(a, b);
    EXPECT_EQ(a.x, 0);
}

} // namespace
