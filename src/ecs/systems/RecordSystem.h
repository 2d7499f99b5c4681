#pragma once

// RecordSystem: records, once per step, what changed about each entity with a
// Record, as one frame entry appended to the recording: the values its own
// code queued (its shots), the components it lost and gained since the last
// step (compared by class), its position, and its direction when it changed.

#include "src/ecs/UpdateSystem.h"

namespace ecs::systems {

class RecordSystem : public UpdateSystem {
public:
    RecordSystem();

    void updateEntity(Entity& e, double dt) override;
};

} // namespace ecs::systems
