#include "morv/Paint.h"

#include "morv/DirectTarget.h"
#include "morv/EllipseRows.h"
#include "morv/EllipseWalk.h"
#include "morv/LineSteps.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace morv {

namespace {

bool inInt32(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

int64_t distance(int32_t a, int32_t b) {
    return std::abs(int64_t{b} - int64_t{a});
}

// seti for the columns first .. last of one row, in that order: the two ends
// in color, the pixels between in inner.
void borderedRun(const DirectTarget::Row& row, int64_t first, int64_t last, int32_t color,
                 int32_t inner, bool transparent) {
    if (last < first) {
        return;
    }
    row.set(first, color, transparent);
    row.fill(first + 1, last - first - 1, inner, transparent);
    if (last > first) {
        row.set(last, color, transparent);
    }
}

int64_t clampToInt32(int64_t v) {
    return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
}

// clampedRun for a span reaching past the 32-bit range. It lies about a
// 32-bit centre, so where one end lies beyond the range the other lies
// within it or beyond its other end.
void saturatedRun(const DirectTarget::Row& row, int64_t first, int64_t last, int32_t color,
                  int32_t inner, bool transparent) {
    if (first <= INT32_MIN) {
        row.set(INT32_MIN, color, transparent);
        if (first < INT32_MIN) {
            row.set(INT32_MIN, inner, transparent);
        }
    }
    const int64_t from = std::max<int64_t>(first, int64_t{INT32_MIN} + 1);
    const int64_t to = std::min<int64_t>(last, int64_t{INT32_MAX} - 1);
    if (from <= to) {
        row.set(from, from == first || from == last ? color : inner, transparent);
        row.fill(from + 1, to - from - 1, inner, transparent);
        if (to > from) {
            row.set(to, to == last ? color : inner, transparent);
        }
    }
    if (last >= INT32_MAX) {
        if (last > INT32_MAX) {
            row.set(INT32_MAX, inner, transparent);
        }
        row.set(INT32_MAX, color, transparent);
    }
}

// What seti does for the columns first .. last of one row, in that order,
// the two ends in color and the rest in inner, with each column brought into
// 32 bits as the built-in round brings it: the columns beyond land on the
// range's ends.
inline void clampedRun(const DirectTarget::Row& row, int64_t first, int64_t last, int32_t color,
                       int32_t inner, bool transparent) {
    if (first >= INT32_MIN && last <= INT32_MAX) [[likely]] {
        borderedRun(row, first, last, color, inner, transparent);
    } else {
        saturatedRun(row, first, last, color, inner, transparent);
    }
}

// The rows top .. bottom of 32 bits where an ellipse of radiusY > 0 about
// row y lands on a target whose rows do not wrap; the walk's rows beyond 32
// bits land on INT32_MIN and INT32_MAX.
struct RowsOn {
    int64_t top;
    int64_t bottom;

    RowsOn(const DirectTarget& direct, int32_t y, int32_t radiusY) {
        const DirectTarget::Rows on = direct.rows(INT32_MIN, int64_t{1} << 32);
        top = std::max(clampToInt32(int64_t{y} - radiusY), int64_t{INT32_MIN} + on.first);
        bottom = std::min(clampToInt32(int64_t{y} + radiusY), int64_t{INT32_MIN} + on.end - 1);
    }
    int64_t count() const { return std::max<int64_t>(0, bottom - top + 1); }
};

// A walk of this many steps is always as cheap as finding where it lands.
constexpr int64_t WALK_AT_LEAST = 16;

// ellipsei on the rows that land on the target. The walk writes its spans
// in order, each row's centred and wider than the one before; so with an
// inner colour that shows a row ends as its widest span left it, and
// without one it holds the end pixels of every span.
void ellipseOnRows(const DirectTarget& direct, const RowsOn& on, int32_t x, int32_t y,
                   int32_t radiusX, int32_t radiusY, int32_t color, int32_t inner,
                   bool transparent) {
    const bool innerShows = !transparent || inner != 0;
    if (!innerShows && color == 0) {
        return;
    }
    const EllipseRows rows(radiusX, radiusY);
    for (int64_t r = on.top; r <= on.bottom; ++r) {
        // The walk's row py = |r - y| lands on r, and on the ends of the
        // range all rows beyond it as well, the first of which plots from
        // px 0 on; a row of larger py plots before, and narrower.
        const EllipseRows::Plots plots = rows.at(std::abs(r - y));
        const int64_t first = r == INT32_MAX || r == INT32_MIN ? 0 : plots.first;
        const int64_t last = plots.last;
        const DirectTarget::Row row = direct.row(r);
        if (innerShows) {
            clampedRun(row, x - last, x + last, color, inner, transparent);
            continue;
        }
        const int64_t right = clampToInt32(x + first);
        const int64_t left = clampToInt32(x - last);
        row.fill(right, clampToInt32(x + last) - right + 1, color, transparent);
        row.fill(left, clampToInt32(x - first) - left + 1, color, transparent);
    }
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
    // With the built-in round every column rounds to itself, so a row's
    // span can be written at once.
    const DirectTarget direct = b.hasDefaultRound() ? DirectTarget::of(b) : DirectTarget();
    // Rows that do not wrap land on the target at most once each: those off
    // it are left out, and where the walk would be long for the rows that
    // land, those are drawn without it. Wrapped rows land on one line many
    // times, and a seti of the target's own may do anything: those are
    // walked as written.
    // The walk takes about |radiusX| + radiusY steps, and a row found
    // without it costs about four: a walk that short is no dearer.
    const int64_t walk = std::abs(int64_t{radiusX}) + radiusY;
    if (direct && !direct.wrapsY() && walk > WALK_AT_LEAST) {
        const RowsOn on(direct, y, radiusY);
        if (on.count() == 0) {
            return b;
        }
        if (walk > 4 * on.count() + WALK_AT_LEAST) {
            ellipseOnRows(direct, on, x, y, radiusX, radiusY, color, inner, transparent);
            return b;
        }
    }
    const double cx = x;
    const double cy = y;

    // The two rows of a span are independent: they get the same values at
    // the same columns.
    auto plot = [&](double px, double py) {
        const int32_t below = b.round(cy + py);
        const int32_t above = b.round(cy - py);
        const auto first = static_cast<int64_t>(cx - px);
        const auto last = static_cast<int64_t>(cx + px);
        if (direct) {
            for (const int32_t row : {below, above}) {
                if (const DirectTarget::Row target = direct.row(row)) {
                    clampedRun(target, first, last, color, inner, transparent);
                }
            }
            return;
        }
        for (int64_t c = first; c <= last; ++c) {
            const int32_t k = (c == first || c == last) ? color : inner;
            const int32_t column = b.round(static_cast<double>(c));
            b.seti(column, below, k, transparent);
            b.seti(column, above, k, transparent);
        }
    };

    walkEllipse(radiusX, radiusY, plot);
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
    // One walk per major axis and kind of target, so that the loop keeps
    // its positions in registers.
    auto walk = [&](auto alongX, auto plot, const LineSteps& part) {
        int64_t x = part.x;
        int64_t y = part.y;
        double a = part.a;
        const double slope = alongX ? static_cast<double>(dy) / dx : static_cast<double>(dx) / dy;
        for (int64_t n = part.first;;) {
            plot(x, y);
            if constexpr (alongX) {
                x += sx;
            } else {
                y += sy;
            }
            // A select rather than a branch on the carry, which the slope
            // makes hard to predict.
            const double next = a + slope;
            const bool carry = next > 0.5;
            if constexpr (alongX) {
                y += carry ? sy : 0;
            } else {
                x += carry ? sx : 0;
            }
            a = carry ? next - 1 : next;
            if ((x == x1 && y == y1) || ++n >= part.end || !inInt32(x) || !inInt32(y)) {
                break;
            }
        }
    };
    auto drawWith = [&](auto plot, const LineSteps& part) {
        if (dx > dy) {
            walk(std::true_type{}, plot, part);
        } else {
            walk(std::false_type{}, plot, part);
        }
    };
    if (const DirectTarget direct = DirectTarget::of(b)) {
        // A line longer than the target's sides walks only the steps that
        // can land on it; a shorter one costs no more than its walk.
        const LineSteps part = steps > direct.width() + direct.height()
                                   ? LineSteps::on(direct, x0, y0, x1, y1, dx, dy, steps)
                                   : LineSteps::all(x0, y0, steps);
        if (!part.empty()) {
            drawWith([&](int64_t x, int64_t y) { direct.set(x, y, color, false); }, part);
        }
    } else {
        drawWith(
            [&](int64_t x, int64_t y) {
                b.seti(static_cast<int32_t>(x), static_cast<int32_t>(y), color, false);
            },
            LineSteps::all(x0, y0, steps));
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
    if (const DirectTarget direct = DirectTarget::of(b)) {
        auto drawRow = [&](int64_t r) {
            const DirectTarget::Row row = direct.row(r);
            if (!row) {
                return;
            }
            if (r == top || r == bottom - 1) {
                row.fill(left, right - left, color, transparent);
            } else {
                borderedRun(row, left, right - 1, color, inner, transparent);
            }
        };
        if (!direct.wrapsY()) {
            const DirectTarget::Rows rows = direct.rows(top, bottom - top);
            for (int64_t r = top + rows.first; r < top + rows.end; ++r) {
                drawRow(r);
            }
            return b;
        }
        // Wrapped rows land on the same lines again: an inner row repeats
        // exactly what a later inner row on its line writes, so only the
        // last turn of them is drawn, between the first and the last row.
        drawRow(top);
        for (int64_t r = std::max(top + 1, bottom - 1 - direct.height()); r < bottom - 1; ++r) {
            drawRow(r);
        }
        if (bottom - 1 > top) {
            drawRow(bottom - 1);
        }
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
