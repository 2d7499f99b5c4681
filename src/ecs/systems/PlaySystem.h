#pragma once

// PlaySystem: replays a recording on each entity with a Play, one frame entry
// per engine update (a step of the level) whatever dt is; after the last entry the entity tags
// itself with Remove. A recorded shot (SPAWN) is put back into the state it
// was fired in before it is registered, so every replay shows it whole.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class PlaySystem : public UpdateSystem {
public:
    PlaySystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
