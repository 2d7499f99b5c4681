#pragma once

// Record: the recording of the entity it is built for. `cur_cmps` starts as a
// copy of that entity's component map at construction (the same component
// objects, a map of its own); the record keeps no reference to the entity.
// `updates` is the recording, shared with the Play that replays it; `add` holds
// values the entity's own code queues during a frame.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentMap.h"
#include "src/ecs/components/Update.h"

#include <memory>
#include <vector>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Record : public ComponentOf<Record, "ecs.components.Record"> {
public:
    explicit Record(const Entity& entity);

    ComponentMap cur_cmps;
    std::shared_ptr<Recording> updates;
    std::vector<Update> add;
};

} // namespace ecs::components
