/*
 * Implements the out-of-line Mth functions: summing and averaging doubles, evaluating a Bézier
 * curve by repeated interpolation, and wrapping a value into 0 .. n.
 */
#include "morv/Mth.h"

#include "morv/Error.h"

#include <cmath>
#include <vector>

namespace morv {

double Mth::avg(std::span<const double> values) {
    return sum(values) / static_cast<double>(values.size());
}

geom::Vec Mth::bezier(std::span<const geom::Vec> points, double t) {
    if (points.size() < 2) {
        throw Error("Too few control points");
    }
    // Repeated linear interpolation, one level at a time, on a scratch copy.
    std::vector<geom::Vec> level(points.begin(), points.end());
    // Each pass moves level[i] toward level[i + 1] by t, then drops the last point; four points
    // become three, then two.
    while (level.size() > 2) {
        for (size_t i = 0; i + 1 < level.size(); ++i) {
            const geom::Vec &p0 = level[i], &p1 = level[i + 1];
            level[i] = {(p1.x - p0.x) * t + p0.x, (p1.y - p0.y) * t + p0.y};
        }
        level.pop_back();
    }
    const geom::Vec &p0 = level[0], &p1 = level[1];
    return {(p1.x - p0.x) * t + p0.x, (p1.y - p0.y) * t + p0.y};
}

double Mth::sum(std::span<const double> values) {
    double total = 0;
    for (double v : values) {
        total += v;
    }
    return total;
}

double Mth::wrap(double value, double n) {
    // Shifts negatives up by n: wrap(-1, 4) gives 4 + fmod(-1, 4) = 3.
    if (value < 0) {
        value = n + std::fmod(value, n);
    }
    // Also catches the n left by a negative multiple: wrap(-4, 4) gives 4, then 0.
    if (n <= value) {
        value = std::fmod(value, n);
    }
    return value;
}

} // namespace morv
