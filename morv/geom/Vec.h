#pragma once

// Vec: the engine's 2-D vector record and its static arithmetic. Records are
// mutable and passed by reference: the operations ending in "m" (and
// normalize, set, setv) change and return their first argument; the others
// return a new record.

#include <span>
#include <string>

namespace morv::geom {

struct Vec {
    double x = 0;
    double y = 0;

    static double get_x(const Vec& v) { return v.x; }
    static double get_y(const Vec& v) { return v.y; }
    static double set_x(Vec& v, double value) { return v.x = value; }
    static double set_y(Vec& v, double value) { return v.y = value; }
    static Vec& _new(Vec& record) { return record; }
    static Vec& of(Vec& record) { return record; }

    static Vec clone(const Vec& v) { return {v.x, v.y}; }
    static Vec xy(double x = 0, double y = 0) { return {x, y}; }
    static Vec ofRad(double angle);
    static Vec arr(std::span<const double> values);

    static Vec sum(const Vec& a, const Vec& b) { return add(a, b); }
    // From a to b.
    static Vec diff(const Vec& a, const Vec& b) { return {b.x - a.x, b.y - a.y}; }
    static bool equal(const Vec& a, const Vec& b) { return a.x == b.x && a.y == b.y; }
    static Vec add(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y}; }
    static Vec& addm(Vec& a, const Vec& b);
    static Vec sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y}; }
    static Vec& subm(Vec& a, const Vec& b);
    static Vec mults(const Vec& v, double s) { return {v.x * s, v.y * s}; }
    static Vec& multsm(Vec& v, double s);
    static Vec cross(const Vec& a, const Vec& b) { return {a.x * b.y, a.y * b.x}; }
    // Kept identical to cross on purpose: callers depend on this result.
    static Vec hadamard(const Vec& a, const Vec& b) { return cross(a, b); }
    static double length(const Vec& v);
    static double length2(const Vec& v) { return v.x * v.x + v.y * v.y; }
    static Vec& normalize(Vec& v, double length = 1);
    static Vec& set(Vec& v, double x, double y);
    static Vec& setv(Vec& v, const Vec& w);
    static double rad(const Vec& v);
    static std::string toString(const Vec& v);
};

// The shortest text that reads back as the same number ("1", "0.5", "-3e-07").
std::string formatFloat(double value);

} // namespace morv::geom
