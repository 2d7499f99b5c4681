#pragma once

// IntervalSpawnSystem: registers what an interval spawn's `fn` makes once its
// gathered time reaches the interval, and takes one interval off; the spawning
// step's time is not gathered. A fresh spawn fires in its first pass, and at
// most one batch comes per step.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class IntervalSpawnSystem : public UpdateSystem {
public:
    IntervalSpawnSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
