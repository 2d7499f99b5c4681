#pragma once

// Record: the recording of the entity it is built for. `cur_cmps` starts as a
// copy of that entity's component map at construction (the same component
// objects, a map of its own); the record keeps no reference to the entity.
// `updates` is the recording, shared with the Play that replays it; `add` holds
// values the entity's own code queues during a step.
//
// A replay applies each step's entry in the middle of that step, after the
// movement and hit passes. What a unit does between two steps (its action,
// from an input handler) meets those passes at the start of the next step; a
// replay can only match that by applying it with the entry of the step that
// has just ended, so such values are written there (`add_between_frames`).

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

    // Appends the value to the entry recorded last; before the first entry it
    // is queued in `add` like any value of the frame.
    void add_between_frames(Update value);
    // Records a component the entity has just gained between frames as gained
    // in the entry recorded last, so the next record pass takes it as known;
    // before the first entry the record pass reports it as usual.
    void gained_between_frames(const std::shared_ptr<Component>& component);

    ComponentMap cur_cmps;
    std::shared_ptr<Recording> updates;
    std::vector<Update> add;
};

} // namespace ecs::components
