#pragma once

// DamageSystem: applies a pending Damage to the Health (never below 0), keeping
// the health before it in `prev`, and consumes the Damage. One Damage per
// entity: of several added in a step only the last counts.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class DamageSystem : public UpdateSystem {
public:
    DamageSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
