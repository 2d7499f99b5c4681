#include "morv/Paint.h"

#include <algorithm>
#include <cmath>

namespace morv {

namespace {

bool inInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

int64_t distance(int32_t a, int32_t b) {
    return std::abs(int64_t{b} - int64_t{a});
}

} // namespace

Bitmap& Paint::circle(Bitmap& b, double x, double y, double radius, int32_t color, Fill fill,
                      bool transparent) {
    const int32_t cx = b.round(x);
    const int32_t cy = b.round(y);
    const int32_t rx = b.round(radius);
    const int32_t ry = b.round(radius);
    return ellipsei(b, cx, cy, rx, ry, color, fill, transparent);
}

Bitmap& Paint::ellipsei(Bitmap& b, int32_t x, int32_t y, int32_t radiusX, int32_t radiusY,
                        int32_t color, Fill fill, bool transparent) {
    if (radiusX == 0 || radiusY == 0) {
        return b;
    }
    const int32_t inner = fill.value_or(color);
    // The squares are exact in 64 bits; everything derived from them is kept
    // in doubles, which equal the 32-bit results wherever those do not
    // overflow and stay defined beyond.
    const auto rx2 = static_cast<double>(int64_t{radiusX} * radiusX);
    const auto ry2 = static_cast<double>(int64_t{radiusY} * radiusY);
    const double cx = x;
    const double cy = y;

    auto plot = [&](double px, double py) {
        const int32_t below = b.round(cy + py);
        const int32_t above = b.round(cy - py);
        const auto first = static_cast<int64_t>(cx - px);
        const auto last = static_cast<int64_t>(cx + px);
        for (int64_t c = first; c <= last; ++c) {
            const int32_t k = (c == first || c == last) ? color : inner;
            const int32_t column = b.round(static_cast<double>(c));
            b.seti(column, below, k, transparent);
            b.seti(column, above, k, transparent);
        }
    };

    double px = 0;
    double py = radiusY;
    double ex = 0;
    double ey = 2 * rx2 * py;
    double d1 = static_cast<double>(int64_t{radiusY} - int64_t{radiusX} * radiusX) * radiusY +
                0.25 * radiusX * radiusX;
    while (ey > ex) {
        plot(px, py);
        px += 1;
        ex += 2 * ry2;
        if (d1 < 0) {
            d1 += ex + ry2;
        } else {
            py -= 1;
            ey -= 2 * rx2;
            d1 += ex - ey + ry2;
        }
    }
    double d2 = (px + 0.5) * (px + 0.5) * ry2 + (py - 1) * (py - 1) * rx2 - rx2 * ry2;
    while (py >= 0) {
        plot(px, py);
        py -= 1;
        ey -= 2 * rx2;
        if (d2 > 0) {
            d2 += rx2 - ey;
        } else {
            px += 1;
            ex += 2 * ry2;
            d2 += ex - ey + rx2;
        }
    }
    return b;
}

Bitmap& Paint::ellipse(Bitmap& b, double x, double y, double radiusX, double radiusY, int32_t color,
                       Fill fill, bool transparent) {
    const int32_t cx = b.round(x);
    const int32_t cy = b.round(y);
    const int32_t rx = b.round(radiusX);
    const int32_t ry = b.round(radiusY);
    return ellipsei(b, cx, cy, rx, ry, color, fill, transparent);
}

Bitmap& Paint::linei(Bitmap& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color) {
    const int32_t dx = b.round(static_cast<double>(distance(x0, x1)));
    const int32_t dy = b.round(static_cast<double>(distance(y0, y1)));
    if (dx == 0 && dy == 0) {
        return b;
    }
    const int32_t sx = x1 > x0 ? 1 : -1;
    const int32_t sy = y1 > y0 ? 1 : -1;
    // The walk reaches (x1, y1) after this many steps. The bound also ends it
    // where a replaced round or a distance beyond 32 bits would let it miss
    // the end point, and 64-bit positions cannot overflow.
    const int64_t steps = std::max(distance(x0, x1), distance(y0, y1));
    int64_t x = x0;
    int64_t y = y0;
    double a = 0;
    for (int64_t n = 0;;) {
        b.seti(static_cast<int32_t>(x), static_cast<int32_t>(y), color, false);
        if (dx > dy) {
            x += sx;
            a += static_cast<double>(dy) / dx;
            if (a > 0.5) {
                y += sy;
                a -= 1;
            }
        } else {
            y += sy;
            a += static_cast<double>(dx) / dy;
            if (a > 0.5) {
                x += sx;
                a -= 1;
            }
        }
        if ((x == x1 && y == y1) || ++n >= steps || !inInt32(x) || !inInt32(y)) {
            break;
        }
    }
    return b;
}

Bitmap& Paint::line(Bitmap& b, double x0, double y0, double x1, double y1, int32_t color) {
    const int32_t ix0 = b.round(x0);
    const int32_t iy0 = b.round(y0);
    const int32_t ix1 = b.round(x1);
    const int32_t iy1 = b.round(y1);
    return linei(b, ix0, iy0, ix1, iy1, color);
}

Bitmap& Paint::recti(Bitmap& b, int32_t x, int32_t y, int32_t width, int32_t height, int32_t color,
                     Fill fill, bool transparent) {
    const int32_t inner = fill.value_or(color);
    const int64_t x2 = int64_t{x} + width;
    const int64_t y2 = int64_t{y} + height;
    const int64_t left = b.round(static_cast<double>(std::min<int64_t>(x, x2)));
    const int64_t right = b.round(static_cast<double>(std::max<int64_t>(x, x2)));
    const int64_t top = b.round(static_cast<double>(std::min<int64_t>(y, y2)));
    const int64_t bottom = b.round(static_cast<double>(std::max<int64_t>(y, y2)));
    if (right - left <= 0 || bottom - top <= 0) {
        return b;
    }
    for (int64_t r = top; r < bottom; ++r) {
        const auto row = static_cast<int32_t>(r);
        if (r == top || r == bottom - 1) {
            for (int64_t c = left; c < right; ++c) {
                b.seti(static_cast<int32_t>(c), row, color, transparent);
            }
            continue;
        }
        b.seti(static_cast<int32_t>(left), row, color, transparent);
        for (int64_t c = left + 1; c < right - 1; ++c) {
            b.seti(static_cast<int32_t>(c), row, inner, transparent);
        }
        if (right - 1 > left) {
            b.seti(static_cast<int32_t>(right - 1), row, color, transparent);
        }
    }
    return b;
}

Bitmap& Paint::rect(Bitmap& b, double x, double y, double width, double height, int32_t color,
                    Fill fill, bool transparent) {
    const int32_t rx = b.round(x);
    const int32_t ry = b.round(y);
    const int32_t rw = b.round(width);
    const int32_t rh = b.round(height);
    return recti(b, rx, ry, rw, rh, color, fill, transparent);
}

Bitmap& Paint::rect_c(Bitmap& b, double x, double y, double width, double height, int32_t color,
                      Fill fill, bool transparent) {
    const int32_t rx = b.round(x - width * 0.5);
    const int32_t ry = b.round(y - height * 0.5);
    const int32_t rw = b.round(width);
    const int32_t rh = b.round(height);
    return recti(b, rx, ry, rw, rh, color, fill, transparent);
}

Bitmap& Paint::rect_r(Bitmap& b, const geom::Rect& rect, int32_t color, Fill fill,
                      bool transparent) {
    return Paint::rect(b, rect.x, rect.y, rect.width, rect.height, color, fill, transparent);
}

Bitmap& Paint::shape(Bitmap& b, const Shape& shape, int32_t color, Fill fill) {
    switch (shape.kind) {
    case Shape::Kind::CIRCLE:
        return circle(b, shape.x, shape.y, shape.radius, color, fill);
    case Shape::Kind::RECT:
        return rect_c(b, shape.x, shape.y, shape.width, shape.height, color, fill);
    }
    return b;
}

} // namespace morv
