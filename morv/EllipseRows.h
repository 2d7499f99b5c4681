#pragma once

// EllipseRows: where the midpoint walk of Paint::ellipsei plots, row by row,
// found without walking the rows in between. The walk's column at a row
// follows closed forms (integer square roots) wherever its curve moves at
// most one step per step of the walk; only the few states around the change
// of region are walked, in exact integer arithmetic. A row costs a few
// square roots whatever the radii.

#include <cstdint>
#include <vector>

namespace morv {

class EllipseRows {
public:
    // The walk of the radii radiusX (its sign ignored) and radiusY > 0;
    // radiusX is not 0.
    EllipseRows(int32_t radiusX, int32_t radiusY);

    // The px of the plots on one row, first .. last; every row 0 .. radiusY
    // has at least one.
    struct Plots {
        int64_t first;
        int64_t last;
    };
    // The plots of row py, 0 <= py <= radiusY.
    Plots at(int64_t py) const;

private:
    // The plots of columns 0 .. startColumn_ - 1 lie on the rows the first
    // region's closed form gives; from (startColumn_, startRow_) on the walk
    // was walked.
    int64_t startColumn_ = 0;
    int64_t startRow_ = 0;
    // The rows walked, from startRow_ down: their plots.
    std::vector<Plots> walked_;
    // From row tailRow_ down the second region's closed form holds, the walk
    // having reached tailRow_ at column tailColumn_, behind the curve or on
    // it, or ahead of it; -1 for none.
    int64_t tailRow_ = -1;
    int64_t tailColumn_ = 0;
    bool tailBehind_ = false;

    int64_t rx_;
    int64_t ry_;
};

} // namespace morv
