#pragma once

// DashSystem: holds a dashing entity's Direction at the dash's heading while
// the dash has time left, counting it down; the first step that finds no time
// left puts the original speed back and removes the Dash, leaving the
// direction as the controller set it.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class DashSystem : public UpdateSystem {
public:
    DashSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
