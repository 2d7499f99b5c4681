#include "morv/EllipseRows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morv {

namespace {

// Radii below 2^31 keep every value below 2^127; none is rounded.
using Wide = __int128;

Wide square(Wide v) {
    return v * v;
}

// floor(sqrt(n)) for n >= 0.
Wide isqrt(Wide n) {
    if (n <= 0) {
        return 0;
    }
    if (n < (Wide{1} << 52)) {
        // The floating-point root of an exact value is at most one off.
        auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
        const auto m = static_cast<int64_t>(n);
        r -= r * r > m ? 1 : 0;
        r += (r + 1) * (r + 1) <= m ? 1 : 0;
        return r;
    }
    // One Newton step from the floating-point estimate, then the exact
    // correction, which the step leaves at most a step or two to do.
    Wide r = std::max<Wide>(1, static_cast<Wide>(std::sqrt(static_cast<double>(n))));
    r = (r + n / r) / 2;
    while (r * r > n) {
        --r;
    }
    while (square(r + 1) <= n) {
        ++r;
    }
    return r;
}

// ceil(sqrt(n)) for n >= 0.
Wide isqrtUp(Wide n) {
    return n <= 0 ? 0 : isqrt(n - 1) + 1;
}

// ceil(a / b) for a >= 0, b > 0.
Wide ceilDiv(Wide a, Wide b) {
    if (a <= INT64_MAX && b <= INT64_MAX) {
        // In 64 bits where it fits, which divides faster.
        const auto x = static_cast<int64_t>(a);
        const auto y = static_cast<int64_t>(b);
        return x / y + (x % y != 0 ? 1 : 0);
    }
    return a / b + (a % b != 0 ? 1 : 0);
}

// The walk's decisions and closed forms, all scaled to integers.
struct Curve {
    Wide rx;
    Wide ry;
    Wide rx2;
    Wide ry2;

    Curve(int64_t radiusX, int64_t radiusY)
        : rx(radiusX), ry(radiusY), rx2(square(radiusX)), ry2(square(radiusY)) {}

    // Four times d1 at the state (x - 1, y): the first region drops a row
    // when it is not negative. The factors are grouped so that no partial
    // sum leaves the range.
    Wide region1(Wide x, Wide y) const {
        return 4 * ry2 * square(x) + rx2 * (square(2 * y - 1) - 4 * ry2);
    }
    // Four times d2 at the state (x, y): the second region keeps its column
    // when it is positive.
    Wide region2(Wide x, Wide y) const {
        return ry2 * (square(2 * x + 1) - 4 * rx2) + 4 * rx2 * square(y - 1);
    }

    // The smallest row y >= 0 whose upper midpoint (x, y + 1/2) is not
    // inside: the first region's row of column x (0 <= x <= rx).
    Wide rowOf(Wide x) const {
        const Wide q = ceilDiv(isqrtUp(4 * ry2 * (rx2 - square(x))), rx);
        return q / 2;
    }
    // The smallest x >= 0 with rowOf(x) <= y.
    Wide firstColumnAtOrBelow(Wide y) const {
        const Wide r = rx2 * (4 * ry2 - square(2 * y + 1));
        return r <= 0 ? 0 : ceilDiv(isqrtUp(r), 2 * ry);
    }
    // The smallest p >= 0 with (p + 1/2, y) strictly outside (0 <= y <= ry):
    // the second region's column on row y once the walk keeps step with it.
    Wide columnOf(Wide y) const {
        const Wide q = ceilDiv(isqrt(4 * rx2 * (ry2 - square(y))) + 1, ry);
        return q / 2;
    }
    // Up to column steadyColumns() the curve drops at most a row per
    // column, and from row steadyRows() down it moves at most a column per
    // row: there its slope is at most 1 over each whole step.
    Wide steadyColumns() const { return isqrt(square(rx2) / (rx2 + ry2)); }
    Wide steadyRows() const { return isqrt(square(ry2) / (rx2 + ry2)); }
};

} // namespace

EllipseRows::EllipseRows(int32_t radiusX, int32_t radiusY)
    : rx_(std::abs(int64_t{radiusX})), ry_(radiusY) {
    const Curve c(rx_, ry_);
    // The first region's walk is at (x, rowOf(x)) for every column up to the
    // steady ones while it lasts; it lasts while rx2 * row > ry2 * x, which
    // holds at 0 and, once false, stays so.
    Wide low = 0;
    Wide high = c.steadyColumns();
    while (low < high) {
        const Wide mid = low + (high - low + 1) / 2;
        if (c.rx2 * c.rowOf(mid) > c.ry2 * mid) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    startColumn_ = static_cast<int64_t>(low);
    startRow_ = static_cast<int64_t>(c.rowOf(low));

    // From there the walk itself, through the change of region, until the
    // second region's closed form holds.
    Wide px = startColumn_;
    Wide py = startRow_;
    auto plot = [&] {
        const auto index = static_cast<size_t>(startRow_ - py);
        const auto column = static_cast<int64_t>(px);
        if (index == walked_.size()) {
            walked_.push_back({column, column});
        } else {
            walked_.back().last = column;
        }
    };
    while (c.rx2 * py > c.ry2 * px) {
        plot();
        if (c.region1(px + 1, py) >= 0) {
            --py;
        }
        ++px;
    }
    const Wide steadyRows = c.steadyRows();
    while (py >= 0 && py > steadyRows) {
        plot();
        if (c.region2(px, py) <= 0) {
            ++px;
        }
        --py;
    }
    if (py >= 0) {
        tailRow_ = static_cast<int64_t>(py);
        tailColumn_ = static_cast<int64_t>(px);
        tailBehind_ = px <= c.columnOf(py);
    }
}

EllipseRows::Plots EllipseRows::at(int64_t py) const {
    const Curve c(rx_, ry_);
    Plots plots{INT64_MAX, INT64_MIN};
    auto add = [&](int64_t first, int64_t last) {
        plots.first = std::min(plots.first, first);
        plots.last = std::max(plots.last, last);
    };
    if (startColumn_ > 0 && py >= startRow_) {
        const auto first = static_cast<int64_t>(c.firstColumnAtOrBelow(py));
        const int64_t last =
            py > startRow_ ? static_cast<int64_t>(c.firstColumnAtOrBelow(py - 1)) - 1 : INT64_MAX;
        if (first <= std::min(last, startColumn_ - 1)) {
            add(first, std::min(last, startColumn_ - 1));
        }
    }
    if (const int64_t index = startRow_ - py;
        index >= 0 && index < static_cast<int64_t>(walked_.size())) {
        const Plots& w = walked_[static_cast<size_t>(index)];
        add(w.first, w.last);
    }
    if (py <= tailRow_) {
        // Behind the curve the walk gains a column a row until it meets it;
        // ahead of it, it waits for the curve.
        const auto curve = static_cast<int64_t>(c.columnOf(py));
        const int64_t column = tailBehind_ ? std::min(tailColumn_ + (tailRow_ - py), curve)
                                           : std::max(tailColumn_, curve);
        add(column, column);
    }
    return plots;
}

} // namespace morv
