#include "src/ecs/EntityMap.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"

#include <algorithm>
#include <utility>

namespace ecs {

namespace {

template <class Slots>
auto lowerBound(Slots& slots, std::int32_t id) {
    return std::lower_bound(
        slots.begin(), slots.end(), id,
        [](const EntityMap::Slot& slot, std::int32_t v) { return slot.id < v; });
}

} // namespace

EntityMap::~EntityMap() {
    if (Snapshot::active()) {
        for (Slot& slot : slots_) {
            Snapshot::retain(std::move(slot.entity));
        }
    }
}

bool EntityMap::contains(std::int32_t id) const {
    const auto it = lowerBound(slots_, id);
    return it != slots_.end() && it->id == id;
}

std::shared_ptr<Entity> EntityMap::get(std::int32_t id) const {
    const auto it = lowerBound(slots_, id);
    return it != slots_.end() && it->id == id ? it->entity : nullptr;
}

bool EntityMap::insert(const std::shared_ptr<Entity>& entity) {
    const std::int32_t id = entity->ID;
    if (slots_.empty() || slots_.back().id < id) {
        slots_.push_back({id, entity});
        return true;
    }
    const auto it = lowerBound(slots_, id);
    if (it != slots_.end() && it->id == id) {
        return false;
    }
    slots_.insert(it, Slot{id, entity});
    return true;
}

bool EntityMap::erase(std::int32_t id) {
    const auto it = lowerBound(slots_, id);
    if (it == slots_.end() || it->id != id) {
        return false;
    }
    std::shared_ptr<Entity> removed = std::move(it->entity);
    slots_.erase(it);
    if (Snapshot::active()) {
        Snapshot::retain(std::move(removed));
    }
    return true;
}

} // namespace ecs
