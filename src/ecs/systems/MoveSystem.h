#pragma once

// MoveSystem: moves free movers (projectiles, the flyer) by Speed along their
// Direction as it is, not normalised, adds each step's length to their
// Distance, and tags them with Remove once the distance reaches its maximum.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class MoveSystem : public UpdateSystem {
public:
    MoveSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
