#pragma once

// HealthBarSystem: keeps a health bar shown for 3 seconds after the last step
// in which its entity carried a Damage (of any amount), counting down to 0.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class HealthBarSystem : public UpdateSystem {
public:
    HealthBarSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
