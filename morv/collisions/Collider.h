#pragma once

// Collider: overlap tests between circles and centred axis-aligned
// rectangles. collide(a, b) returns the push from a toward b, and collide(b, a)
// the opposite push. Touching rectangles collide with a zero push on the
// touching axis; touching circles do not collide.

#include "morv/Shape.h"
#include "morv/collisions/CollisionResult.h"

namespace morv::collisions {

class Collider {
public:
    static CollisionResult collide(const Shape& a, const Shape& b);
    // Does nothing.
    static void contain(const Shape& a, const Shape& b);
};

} // namespace morv::collisions
