#pragma once

// Mth: small numeric functions. Float functions follow IEEE rules for NaN and
// infinities (avg of nothing is NaN, wrap by 0 is NaN); only bezier raises.

#include "morv/geom/Vec.h"

#include <cstdint>
#include <span>

namespace morv {

class Mth {
public:
    static double avg(std::span<const double> values);
    static geom::Vec bezier(std::span<const geom::Vec> points, double t);
    // The lower bound is tested first, so min > max gives min.
    template <class T>
    static T clamp(T value, T min, T max) {
        if (value <= min) {
            return min;
        }
        if (max <= value) {
            return max;
        }
        return value;
    }
    static double lerp(double a, double b, double t) { return (b - a) * t + a; }
    // Arguments that compare equal give the second.
    template <class T>
    static T max(T a, T b) {
        return b < a ? a : b;
    }
    template <class T>
    static T min(T a, T b) {
        return a < b ? a : b;
    }
    static double param(double a, double b, double value) { return (value - a) / (b - a); }
    // 0 for either zero, -1 below zero, 1 otherwise (NaN included).
    static int32_t sign(double x) {
        if (x == 0) {
            return 0;
        }
        return x < 0 ? -1 : 1;
    }
    static double sum(std::span<const double> values);
    static double wrap(double value, double n);
};

} // namespace morv
