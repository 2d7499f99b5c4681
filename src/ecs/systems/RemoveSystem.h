#pragma once

// RemoveSystem: takes entities tagged with Remove out of the engine, the tag
// first, so that an entity registered again later (a replayed shot) does not
// carry it.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class RemoveSystem : public UpdateSystem {
public:
    RemoveSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
