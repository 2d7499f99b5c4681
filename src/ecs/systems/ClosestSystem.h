#pragma once

// ClosestSystem: keeps as a seeker's target the nearest registered entity that
// carries the Closest's classes and a Pos within `min_radius` (equal counts),
// or none, and calls `onChange` whenever the target becomes another object.
// Among equally near candidates the first in ID order wins.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class ClosestSystem : public UpdateSystem {
public:
    ClosestSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
