#include "morv/LineSteps.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace morv {

namespace {

// Steps and offsets of 32-bit lines multiplied out stay far below 2^127.
using Wide = __int128;

// floor(a / b) for b > 0.
Wide floorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return a % b != 0 && a < 0 ? q - 1 : q;
}

bool inInt32(Wide v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The coordinates along one axis that land on the target, low .. high (none
// when high < low); every one of them where the axis wraps.
struct Axis {
    int64_t low = 0;
    int64_t high = -1;
    bool all = true;
};

Axis columnsOn(const DirectTarget& target) {
    if (target.wrapsX()) {
        return {};
    }
    const DirectTarget::Stretch s = target.columns(INT32_MIN, int64_t{1} << 32);
    return {int64_t{INT32_MIN} + s.first, int64_t{INT32_MIN} + s.first + s.length - 1, false};
}

Axis rowsOn(const DirectTarget& target) {
    if (target.wrapsY()) {
        return {};
    }
    const DirectTarget::Rows r = target.rows(INT32_MIN, int64_t{1} << 32);
    return {int64_t{INT32_MIN} + r.first, int64_t{INT32_MIN} + r.end - 1, false};
}

// The steps first .. last of a walk.
struct Window {
    Wide first;
    Wide last;

    void keep(Wide from, Wide to) {
        first = std::max(first, from);
        last = std::min(last, to);
    }
};

// An exact slope num / den (0 <= num <= den): after n steps the accumulator
// has carried minor(n) times, the integer that leaves n * num / den - minor(n)
// in (-1/2, 1/2].
struct Slope {
    Wide num;
    Wide den;

    Wide minor(Wide n) const { return -floorDiv(den - 2 * n * num, 2 * den); }
    double accumulator(Wide n) const {
        return static_cast<double>(static_cast<int64_t>(n * num - minor(n) * den)) /
               static_cast<double>(den);
    }
    // The steps at which first <= minor(n) <= last.
    Window between(Wide first, Wide last) const {
        constexpr Wide NEVER = Wide{1} << 100;
        Window w{0, NEVER};
        if (last < 0) {
            return {1, 0};
        }
        if (num == 0) {
            return first <= 0 ? w : Window{1, 0};
        }
        if (first > 0) {
            w.first = floorDiv((2 * first - 1) * den, 2 * num) + 1;
        }
        w.last = floorDiv((2 * last + 1) * den, 2 * num);
        return w;
    }
};

} // namespace

LineSteps LineSteps::all(int32_t x0, int32_t y0, int64_t steps) {
    return {0, std::max<int64_t>(steps, 1), x0, y0, 0};
}

LineSteps LineSteps::on(const DirectTarget& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t dx, int32_t dy, int64_t steps) {
    const LineSteps whole = all(x0, y0, steps);
    const bool alongX = dx > dy;
    const Axis major = alongX ? columnsOn(target) : rowsOn(target);
    const Axis minor = alongX ? rowsOn(target) : columnsOn(target);
    const Wide from = alongX ? x0 : y0;
    const Wide to = alongX ? x1 : y1;
    const Wide fromMinor = alongX ? y0 : x0;
    const Wide toMinor = alongX ? y1 : x1;
    const Wide sign = to > from ? 1 : -1;
    const Wide signMinor = toMinor > fromMinor ? 1 : -1;

    Window window{0, whole.end - 1};
    if (!major.all) {
        window.keep(sign > 0 ? major.low - from : from - major.high,
                    sign > 0 ? major.high - from : from - major.low);
    }
    const Wide num = alongX ? dy : dx;
    const Wide den = alongX ? dx : dy;
    const bool exact = den > 0 && num >= 0 && num <= den && [&] {
        const Wide reduced = den / std::gcd(static_cast<int64_t>(num), static_cast<int64_t>(den));
        return (reduced & (reduced - 1)) == 0;
    }();
    if (!exact) {
        // The head cannot be skipped without walking it.
        if (window.first > window.last) {
            return {};
        }
        LineSteps part = whole;
        part.end = static_cast<int64_t>(window.last) + 1;
        return part;
    }
    const Slope slope{num, den};
    if (!minor.all) {
        const Window w = signMinor > 0
                             ? slope.between(minor.low - fromMinor, minor.high - fromMinor)
                             : slope.between(fromMinor - minor.high, fromMinor - minor.low);
        window.keep(w.first, w.last);
    }
    if (window.first > window.last) {
        return {};
    }
    LineSteps part = whole;
    part.end = static_cast<int64_t>(window.last) + 1;
    const Wide first = window.first;
    if (first == 0) {
        return part;
    }
    // The walk would have stopped before first had it left 32 bits, as it
    // moves one way along each axis. The end point it can meet only after
    // as many steps as the longer distance, which the window leaves out, as
    // the minor axis moves at most a pixel a step.
    const Wide major0 = from + sign * first;
    const Wide minor0 = fromMinor + signMinor * slope.minor(first);
    if (!inInt32(major0) || !inInt32(minor0)) {
        return {};
    }
    part.first = static_cast<int64_t>(first);
    part.x = static_cast<int64_t>(alongX ? major0 : minor0);
    part.y = static_cast<int64_t>(alongX ? minor0 : major0);
    part.a = slope.accumulator(first);
    return part;
}

} // namespace morv
