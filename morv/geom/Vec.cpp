/*
 * Out-of-line vector operations and number text. The mutating ones write through their first
 * argument and return it, and toString builds its text from formatFloat, which names NaN and the
 * infinities itself.
 */
#include "morv/geom/Vec.h"

#include <charconv>
#include <cmath>

namespace morv::geom {

Vec Vec::ofRad(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

Vec Vec::arr(std::span<const double> values) {
    // Missing entries read as 0 and entries past the second are ignored, so {5} gives (5, 0).
    return {values.size() > 0 ? values[0] : 0.0, values.size() > 1 ? values[1] : 0.0};
}

Vec& Vec::addm(Vec& a, const Vec& b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}

Vec& Vec::subm(Vec& a, const Vec& b) {
    a.x -= b.x;
    a.y -= b.y;
    return a;
}

Vec& Vec::multsm(Vec& v, double s) {
    v.x *= s;
    v.y *= s;
    return v;
}

double Vec::length(const Vec& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec& Vec::normalize(Vec& v, double length) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len != 0) { // a NaN length also takes this branch
        // Scales to the requested length: (3, 4) has length 5, so a length of 10 gives (6, 8).
        v.x = v.x / len * length;
        v.y = v.y / len * length;
    } else {
        // A zero vector has no direction, so it stays (0, 0) rather than being divided by zero.
        v.x = 0;
        v.y = 0;
    }
    return v;
}

Vec& Vec::set(Vec& v, double x, double y) {
    v.x = x;
    v.y = y;
    return v;
}

Vec& Vec::setv(Vec& v, const Vec& w) {
    v.x = w.x;
    v.y = w.y;
    return v;
}

double Vec::rad(const Vec& v) {
    return std::atan2(v.y, v.x);
}

std::string Vec::toString(const Vec& v) {
    std::string text = "(";
    text.append(formatFloat(v.x)).append(", ").append(formatFloat(v.y)).append(")");
    return text;
}

std::string formatFloat(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // When to_chars reports an error, the returned text is empty.
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

} // namespace morv::geom
