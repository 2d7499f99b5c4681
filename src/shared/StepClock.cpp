#include "src/shared/StepClock.h"

#include <algorithm>
#include <cmath>

std::int32_t StepClock::advance(double dt) {
    ++frames_;
    if (!(dt > 0)) {
        return 0;
    }
    // Past a quarter second and a step nothing more can be played; the bound
    // also keeps an infinite or absurd time out of the integer conversion.
    const double bounded = std::min(dt, MOST_PLAYED + STEP);
    const std::int64_t ticks = std::llround(bounded * TICKS_PER_SECOND);
    pending_ += ticks;
    if (std::abs(ticks - STEP_TICKS) <= NEAR_A_STEP) {
        pending_ += std::clamp(STEP_TICKS + HALF_STEP - pending_, -MOST_PULL, MOST_PULL);
    }
    const std::int64_t steps = pending_ / STEP_TICKS;
    if (steps > MOST_STEPS) {
        pending_ = HALF_STEP;
        return MOST_STEPS;
    }
    pending_ -= steps * STEP_TICKS;
    return static_cast<std::int32_t>(steps);
}
