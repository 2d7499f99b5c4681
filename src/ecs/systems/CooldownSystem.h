#pragma once

// CooldownSystem: counts cooldowns down to exactly 0, never below; the owner
// tests for 0 itself.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class CooldownSystem : public UpdateSystem {
public:
    CooldownSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
