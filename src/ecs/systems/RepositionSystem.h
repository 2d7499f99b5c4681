#pragma once

// RepositionSystem: plays an eased move (fast at first, slowing to a stop) of
// the entity's Pos from a Reposition's `from` to its `to` over `time` seconds.
// The call that finds the time used up calls `cb`, removes the Reposition and
// then puts the entity at `to`. A move of no time (0 or less) ends at once:
// callback, removal and the target in the first call.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class RepositionSystem : public UpdateSystem {
public:
    RepositionSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
