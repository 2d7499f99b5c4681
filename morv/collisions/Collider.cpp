/*
 * Dispatches on the two shapes' kinds to a circle-circle, rect-rect or rect-circle test. Each test
 * returns the push that moves the second shape out of the first. A circle paired with a rect
 * reuses the rect-circle test with the shapes swapped and negates its push.
 */
#include "morv/collisions/Collider.h"

#include "morv/geom/Vec.h"

#include <cmath>

namespace morv::collisions {

namespace {

double sign(double v) {
    // Gives 0 for zero and for NaN, so centres that coincide on an axis get no push along it.
    return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0);
}

// In every subtraction the second shape's coordinate comes first.
CollisionResult circles(double x1, double y1, double r1, double x2, double y2, double r2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double s = r2 + r1;
    // Written as a negated "less than", so touching circles (d == s) and NaN distances both give
    // NONE.
    if (!(d < s)) {
        return CollisionResult::NONE;
    }
    geom::Vec push{dx, dy};
    // The push points from the first centre to the second with length s - d. Example: centres 3
    // apart with radii 2 and 2 overlap by 4 - 3 = 1.
    geom::Vec::normalize(push, s - d);
    return CollisionResult::OFFSET(push.x, push.y);
}

CollisionResult rects(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                      double h2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double hw = w2 * 0.5 + w1 * 0.5;
    const double hh = h1 * 0.5 + h2 * 0.5;
    // A strict comparison lets touching rectangles through, with a zero overlap on that axis.
    if (hw < std::abs(dx) || hh < std::abs(dy)) {
        return CollisionResult::NONE;
    }
    const double ox = hw - std::abs(dx);
    const double oy = hh - std::abs(dy);
    // Pushes along the axis of smaller overlap, and along y on a tie. Example: dx = 3, dy = 1, hw
    // = hh = 4 give ox = 1 and oy = 3, so the push is (1, 0).
    if (oy > ox) {
        return CollisionResult::OFFSET(sign(dx) * ox, 0);
    }
    return CollisionResult::OFFSET(0, sign(dy) * oy);
}

// A circle whose centre lies in the rectangle's column or row band is tested
// as its bounding square; one diagonally off a corner against the corners in
// the order top-left, top-right, bottom-right, bottom-left, the first corner
// inside the circle giving the push.
CollisionResult rectCircle(const Shape& rect, const Shape& circle) {
    const double left = rect.x - rect.width * 0.5;
    const double right = rect.width * 0.5 + rect.x;
    const double top = rect.y - rect.height * 0.5;
    const double bottom = rect.height * 0.5 + rect.y;
    const double cx = circle.x;
    const double cy = circle.y;
    const double r = circle.radius;
    // Inclusive bounds, so a centre exactly on an edge line counts as inside the band.
    if ((left <= cx && cx <= right) || (top <= cy && cy <= bottom)) {
        return rects(rect.x, rect.y, rect.width, rect.height, cx, cy, 2 * r, 2 * r);
    }
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (const auto& corner : corners) {
        // Each corner is a zero-radius circle, so the push points from that corner toward the
        // circle's centre.
        const CollisionResult result = circles(corner[0], corner[1], 0, cx, cy, r);
        if (result.isOffset()) {
            return result;
        }
    }
    return CollisionResult::NONE;
}

} // namespace

CollisionResult Collider::collide(const Shape& a, const Shape& b) {
    using Kind = Shape::Kind;
    if (a.kind == Kind::CIRCLE && b.kind == Kind::CIRCLE) {
        return circles(a.x, a.y, a.radius, b.x, b.y, b.radius);
    }
    if (a.kind == Kind::RECT && b.kind == Kind::RECT) {
        return rects(a.x, a.y, a.width, a.height, b.x, b.y, b.width, b.height);
    }
    if (a.kind == Kind::RECT) {
        return rectCircle(a, b);
    }
    const CollisionResult result = rectCircle(b, a);
    return result.isOffset() ? CollisionResult::OFFSET(-result.x, -result.y)
                             : CollisionResult::NONE;
}

void Collider::contain(const Shape&, const Shape&) {}

} // namespace morv::collisions
