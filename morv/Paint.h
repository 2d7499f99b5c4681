#pragma once

// Paint: line, rectangle and ellipse primitives that write palette indices
// through the target bitmap's seti. The integer primitives (linei, recti,
// ellipsei) do the pixel work; the other forms convert floats, vectors,
// rectangles and shapes with the target's round and call them. Every
// primitive returns the bitmap it drew into.
//
// A fill that is absent takes the outline colour, so shapes are solid; an
// outline alone is drawn with fill 0 and transparency on. Sizes and radii of
// any magnitude are computed in 64 bits or more. Into a frame buffer or a
// plain bitmap only what lands on it costs anything: the rows of an
// ellipse or a rectangle on it (unless rows wrap), the steps of a line up to
// where it leaves for good (and from where it arrives, where the line's
// slope lets that be known without walking).

#include "morv/Bitmap.h"
#include "morv/Shape.h"
#include "morv/geom/Rect.h"

#include <concepts>
#include <cstdint>
#include <optional>

namespace morv {

// Anything with number fields x and y, such as geom::Vec.
template <class V>
concept PointLike = requires(const V& v) {
    { v.x } -> std::convertible_to<double>;
    { v.y } -> std::convertible_to<double>;
};

class Paint {
public:
    using Fill = std::optional<int32_t>;

    static Bitmap& circle(Bitmap& b, double x, double y, double radius, int32_t color,
                          Fill fill = std::nullopt, bool transparent = true);
    template <PointLike V>
    static Bitmap& circlev(Bitmap& b, const V& pos, double radius, int32_t color,
                           Fill fill = std::nullopt, bool transparent = true) {
        return circle(b, pos.x, pos.y, radius, color, fill, transparent);
    }
    // The midpoint ellipse centred on (x, y), drawn as horizontal spans: each
    // row's two outermost pixels in color, the rest in fill. A radius of 0, or
    // a negative radiusY, draws nothing.
    static Bitmap& ellipsei(Bitmap& b, int32_t x, int32_t y, int32_t radiusX, int32_t radiusY,
                            int32_t color, Fill fill = std::nullopt, bool transparent = true);
    static Bitmap& ellipse(Bitmap& b, double x, double y, double radiusX, double radiusY,
                           int32_t color, Fill fill = std::nullopt, bool transparent = true);

    // From (x0, y0) toward (x1, y1), the end point excluded, always written
    // (colour 0 too): one pixel per step of the longer axis, the other
    // advancing when its accumulated fraction exceeds one half.
    static Bitmap& linei(Bitmap& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color);
    static Bitmap& line(Bitmap& b, double x0, double y0, double x1, double y1, int32_t color);

    // Exactly width x height pixels from corner (x, y), right and bottom edges
    // exclusive; a negative size extends left of x or above y. The border in
    // color, the interior in fill.
    static Bitmap& recti(Bitmap& b, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t color, Fill fill = std::nullopt, bool transparent = true);
    static Bitmap& rect(Bitmap& b, double x, double y, double width, double height, int32_t color,
                        Fill fill = std::nullopt, bool transparent = true);
    template <PointLike V>
    static Bitmap& rect_v(Bitmap& b, const V& pos, double width, double height, int32_t color,
                          Fill fill = std::nullopt, bool transparent = true) {
        return rect(b, pos.x, pos.y, width, height, color, fill, transparent);
    }
    // Centred on (x, y).
    static Bitmap& rect_c(Bitmap& b, double x, double y, double width, double height, int32_t color,
                          Fill fill = std::nullopt, bool transparent = true);
    template <PointLike V>
    static Bitmap& rect_cv(Bitmap& b, const V& pos, double width, double height, int32_t color,
                           Fill fill = std::nullopt, bool transparent = true) {
        return rect_c(b, pos.x, pos.y, width, height, color, fill, transparent);
    }
    static Bitmap& rect_r(Bitmap& b, const geom::Rect& rect, int32_t color,
                          Fill fill = std::nullopt, bool transparent = true);

    // A circle as circle, a (centred) rectangle as rect_c; always transparent.
    static Bitmap& shape(Bitmap& b, const Shape& shape, int32_t color, Fill fill = std::nullopt);
};

} // namespace morv
