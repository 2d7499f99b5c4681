/*
 * Writes changes made between frames into the last frame entry of the shared recording.
 */
#include "src/ecs/components/Record.h"

#include "src/ecs/Entity.h"

#include <utility>

namespace ecs::components {

Record::Record(const Entity& entity)
    : cur_cmps(entity.cmp_map()), updates(std::make_shared<Recording>()) {}

void Record::add_between_frames(Update value) {
    if (!updates || updates->empty()) {
        add.push_back(std::move(value));
        return;
    }
    FrameEntry& last = updates->back();
    // A step without changes has no vector yet, so one is made here to hold the value.
    if (!last) {
        last.emplace();
    }
    last->push_back(std::move(value));
}

void Record::gained_between_frames(const std::shared_ptr<Component>& component) {
    if (!component || !updates || updates->empty()) {
        return;
    }
    // The component is kept in cur_cmps under its key, replacing any component with that key.
    cur_cmps.set(component->key(), component);
    add_between_frames(Update::ADD_CMPS({component}));
}

} // namespace ecs::components
