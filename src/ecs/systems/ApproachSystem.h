#pragma once

// ApproachSystem: points a seeker's Direction, at unit length, at its aim point
// (the approached entity's Pos plus the Approach's shift), or stops it once it
// is within `min_radius` of that point (equal counts). The approached entity is
// followed as long as it has a Pos, registered or not.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class ApproachSystem : public UpdateSystem {
public:
    ApproachSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
