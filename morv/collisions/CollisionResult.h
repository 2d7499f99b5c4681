#pragma once

// CollisionResult: NONE, or OFFSET(x, y), the push that separates two
// overlapping shapes: it points from the first shape toward the second, and
// moving the second by (x, y), or the first by (-x, -y), leaves them touching.

#include <cstdint>

namespace morv::collisions {

struct CollisionResult {
    enum class Kind : uint8_t { NONE, OFFSET };

    Kind kind = Kind::NONE;
    double x = 0; // OFFSET
    double y = 0; // OFFSET

    static const CollisionResult NONE;
    static CollisionResult OFFSET(double x, double y) { return {Kind::OFFSET, x, y}; }

    bool isOffset() const { return kind == Kind::OFFSET; }
    bool operator==(const CollisionResult&) const = default;
};

inline const CollisionResult CollisionResult::NONE{};

} // namespace morv::collisions
