#pragma once

// ProximityTriggerSystem: calls a trigger's callback, every step, once for
// each registered entity that carries the trigger's classes and a Pos at most
// `proximity` away (the trigger's own entity included). The entities in range
// are gathered first, then called in ID order; a callback that removes its
// trigger does not stop the calls of that step.

#include "src/ecs/UpdateSystem.h"

#include <memory>
#include <vector>

namespace ecs::systems {

class ProximityTriggerSystem : public UpdateSystem {
public:
    ProximityTriggerSystem();

    void updateEntity(Entity& e, double dt) override;

private:
    // Reused from step to step, so a pass allocates nothing once it has grown.
    std::vector<std::shared_ptr<Entity>> near_;
};

} // namespace ecs::systems
