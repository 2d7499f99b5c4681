/*
 * Saves which components an entity holds, each with a copy of its field values, and restores that
 * state later: components it gained are removed, each saved one gets its values reassigned in
 * place, and any it no longer holds are added back.
 */
#include "src/ecs/EntityState.h"

#include "src/ecs/Entity.h"

#include <algorithm>

namespace ecs {

EntityState::EntityState(const Entity& entity) {
    saved_.reserve(entity.cmp_map().size());
    for (const auto& [key, component] : entity.cmp_map()) {
        saved_.push_back({key, component, component->copy()});
    }
}

void EntityState::restore(Entity& entity) const {
    auto savedUnder = [this](ComponentKey key) {
        return std::find_if(saved_.begin(), saved_.end(),
                            [key](const Saved& s) { return s.key == key; });
    };

    std::vector<std::shared_ptr<Component>> gained;
    for (const auto& [key, component] : entity.cmp_map()) {
        if (savedUnder(key) == saved_.end()) {
            gained.push_back(component);
        }
    }
    entity.remove(gained);

    std::vector<std::shared_ptr<Component>> lost;
    for (const Saved& s : saved_) {
        if (s.values) {
            s.component->assign(*s.values);
        }
        // A key that now holds a different object also counts as lost.
        if (entity.get(s.key) != s.component) {
            lost.push_back(s.component);
        }
    }
    if (!lost.empty()) {
        entity.add(lost);
    }
}

} // namespace ecs
