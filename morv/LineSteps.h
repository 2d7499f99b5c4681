#pragma once

// LineSteps: the steps of Paint::linei's walk that can land on a target,
// found without walking the others. The longer axis moves one pixel a step,
// so the walk has left the target for good once it is past the target along
// that axis (unless it wraps). The steps before the target are skipped only
// where the walk's accumulator after n steps is known exactly: where the
// slope is a fraction over a power of two (horizontal, vertical and
// diagonal lines among them), whose sums the floating-point walk adds
// without rounding.

#include "morv/DirectTarget.h"

#include <cstdint>

namespace morv {

struct LineSteps {
    // The walk's steps first .. end - 1 are the ones to plot; at first it
    // stands at (x, y) with the accumulator a.
    int64_t first = 0;
    int64_t end = 0;
    int64_t x = 0;
    int64_t y = 0;
    double a = 0;

    // The whole walk: at most steps plots, and at least one.
    static LineSteps all(int32_t x0, int32_t y0, int64_t steps);

    // The part of the walk from (x0, y0) toward (x1, y1) that can land on
    // the target: the walk's major axis is x when dx > dy, its slope the
    // minor of dx and dy over the major, as linei takes them.
    static LineSteps on(const DirectTarget& target, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t dx, int32_t dy, int64_t steps);

    bool empty() const { return first >= end; }
};

} // namespace morv
