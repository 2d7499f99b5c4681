#pragma once

// Shape: a circle or an axis-aligned rectangle, both placed by their centre.
// Built with Shape::CIRCLE(x, y, radius) or Shape::RECT(x, y, width, height).

#include <cstdint>

namespace morv {

struct Shape {
    enum class Kind : uint8_t { CIRCLE, RECT };

    Kind kind = Kind::CIRCLE;
    double x = 0;
    double y = 0;
    double radius = 0; // CIRCLE
    double width = 0;  // RECT
    double height = 0; // RECT

    static Shape CIRCLE(double x, double y, double radius) {
        return Shape{Kind::CIRCLE, x, y, radius, 0, 0};
    }
    static Shape RECT(double x, double y, double width, double height) {
        return Shape{Kind::RECT, x, y, 0, width, height};
    }
};

} // namespace morv
