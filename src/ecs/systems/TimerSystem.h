#pragma once

// TimerSystem: counts timers down by each step's time and calls `onComplete`
// when one reaches 0 or less, then adds the interval: the overshoot carries
// into the next period, and at most one call happens per step (a timer that
// fell behind catches up one call per step).

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class TimerSystem : public UpdateSystem {
public:
    TimerSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
