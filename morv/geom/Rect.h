#pragma once

// Rect: an axis-aligned rectangle given by its left-top corner and size, with
// containment and overlap tests. Sizes are stored as given, negative included.

#include "morv/geom/Vec.h"

namespace morv::geom {

class Rect {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rect() = default;
    Rect(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }
    double right() const { return get_right(); }
    double bottom() const { return get_bottom(); }

    void set(double x, double y, double width, double height);
    // Every edge counts as inside.
    bool point_inside(const Vec& v) const;
    // Strict overlap: rectangles that share only an edge or corner do not intersect.
    template <class R>
    bool instersects(const R& r) const {
        return intersect(x, y, width, height, r.x, r.y, r.width, r.height);
    }

    // The rectangle of the given size centred on (x, y).
    static Rect center(double x, double y, double width, double height);
    static Rect center_v(const Vec& v, double width, double height) {
        return center(v.x, v.y, width, height);
    }
    template <class Size>
    static Rect center_vs(const Vec& v, const Size& size) {
        return center(v.x, v.y, size.width, size.height);
    }
    // r's x and y are taken as the centre.
    template <class R>
    static Rect center_r(const R& r) {
        return center(r.x, r.y, r.width, r.height);
    }
    // r's x and y are taken as the corner.
    template <class R>
    static Rect of(const R& r) {
        return Rect(r.x, r.y, r.width, r.height);
    }
    static bool intersect(double x1, double y1, double w1, double h1, double x2, double y2,
                          double w2, double h2);
    static bool inside(double x, double y, double width, double height, double px, double py);
};

} // namespace morv::geom
