#pragma once

// HealthSystem: adds the Death tag when the last damage brought the health
// down to 0 (current differs from prev and is 0 or less); the Death listeners
// run inside the add. An entity built with no health never dies.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class HealthSystem : public UpdateSystem {
public:
    HealthSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
