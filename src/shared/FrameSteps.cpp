#include "src/shared/FrameSteps.h"

#include <algorithm>
#include <cmath>

FrameSteps::FrameSteps(double dt) : seconds(dt) {
    // A frame at 60 fps, and one whose time is no number or runs backwards,
    // is one step of its own time.
    if (!(dt > LONGEST_AT_60FPS)) {
        return;
    }
    const double played = std::min(dt, MOST_PLAYED);
    // The fewest equal steps no longer than STEP, as the division rounds.
    auto n = static_cast<std::int32_t>(std::ceil(played / STEP));
    while (n > 2 && played / (n - 1) <= STEP) {
        --n;
    }
    count = std::clamp(n, 2, MOST_STEPS);
    seconds = played / count;
}
