#pragma once

// walkEllipse: the walk of Paint::ellipsei's midpoint algorithm as it is
// stated, for one quadrant: plot(px, py) is called for every plot, in order.
// The squares are exact in 64 bits; everything derived from them is kept in
// doubles, which equal the 32-bit results wherever those do not overflow and
// stay defined beyond. What lands on a target without the walk
// (EllipseRows) is what it plots.

#include <cstdint>

namespace morv {

template <class Plot>
void walkEllipse(int32_t radiusX, int32_t radiusY, Plot&& plot) {
    const auto rx2 = static_cast<double>(int64_t{radiusX} * radiusX);
    const auto ry2 = static_cast<double>(int64_t{radiusY} * radiusY);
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
}

} // namespace morv
