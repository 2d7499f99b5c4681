/*
 * Rectangle tests on a left-top corner and size. Containment counts every edge as inside, while
 * overlap compares, axis by axis, the distance between centres with the summed half-sizes.
 */
#include "morv/geom/Rect.h"

#include <cmath>

namespace morv::geom {

void Rect::set(double x, double y, double width, double height) {
    this->x = x;
    this->y = y;
    this->width = width;
    this->height = height;
}

bool Rect::point_inside(const Vec& v) const {
    return v.x >= x && v.x <= x + width && v.y >= y && v.y <= y + height;
}

Rect Rect::center(double x, double y, double width, double height) {
    return Rect(x - width * 0.5, y - height * 0.5, width, height);
}

// Example: (0,0,2,2) and (2,0,2,2) have half-widths summing to 2 and centres 2 apart, so 2 > 2
// fails and rectangles sharing only an edge do not intersect.
bool Rect::intersect(double x1, double y1, double w1, double h1, double x2, double y2, double w2,
                     double h2) {
    // Compared on the centres, axis by axis.
    if (!(w1 * 0.5 + w2 * 0.5 > std::fabs((x1 + w1 * 0.5) - (x2 + w2 * 0.5)))) {
        return false;
    }
    return h1 * 0.5 + h2 * 0.5 > std::fabs((y1 + h1 * 0.5) - (y2 + h2 * 0.5));
}

bool Rect::inside(double x, double y, double width, double height, double px, double py) {
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

} // namespace morv::geom
