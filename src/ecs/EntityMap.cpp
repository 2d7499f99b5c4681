/*
 * Keeps three parallel arrays sorted by ID (IDs, raw entity pointers, places), plus an owners_
 * list of shared_ptrs whose freed places are reused. erase leaves a hole that compact closes
 * later. While a Snapshot is active, shares the map would drop are handed to Snapshot::retain
 * instead.
 */
#include "src/ecs/EntityMap.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"

#include <utility>

namespace ecs {

EntityMap::~EntityMap() {
    if (Snapshot::active()) {
        // Entities a running walk may still reach stay alive past this map.
        for (std::shared_ptr<Entity>& owner : owners_) {
            Snapshot::retain(std::move(owner));
        }
    }
}

// Branch-free: a look-up's branches would be mispredicted half the time.
std::size_t EntityMap::lowerBound(std::int32_t id) const {
    std::size_t n = ids_.size();
    if (n == 0) {
        return 0;
    }
    const std::int32_t* base = ids_.data();
    while (n > 1) {
        const std::size_t half = n / 2;
        // For IDs 2, 5, 9 and id 10: base moves to 5, then to 9, and the result is 2 + 1 = 3.
        base = base[half - 1] < id ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - ids_.data()) + (*base < id ? 1 : 0);
}

std::shared_ptr<Entity> EntityMap::get(std::int32_t id) const {
    const std::size_t i = lowerBound(id);
    // A hole keeps its ID with a null entity, so a matching ID alone does not prove presence.
    return i < ids_.size() && ids_[i] == id && entities_[i] ? owners_[places_[i]] : nullptr;
}

bool EntityMap::insert(const std::shared_ptr<Entity>& entity) {
    const std::int32_t id = entity->ID;
    std::size_t at = ids_.size();
    // New IDs usually exceed the last one, so they append without a search.
    if (!ids_.empty() && ids_.back() >= id) {
        at = lowerBound(id);
        if (ids_[at] == id && entities_[at] != nullptr) {
            return false;
        }
    }
    std::uint32_t place;
    if (freePlaces_.empty()) {
        place = static_cast<std::uint32_t>(owners_.size());
        owners_.push_back(entity);
    } else {
        place = freePlaces_.back();
        freePlaces_.pop_back();
        owners_[place] = entity;
    }
    if (at < ids_.size() && ids_[at] == id) {
        // Back into the hole it left.
        entities_[at] = entity.get();
        places_[at] = place;
        --holes_;
        return true;
    }
    const auto offset = static_cast<std::ptrdiff_t>(at);
    ids_.insert(ids_.begin() + offset, id);
    entities_.insert(entities_.begin() + offset, entity.get());
    places_.insert(places_.begin() + offset, place);
    return true;
}

bool EntityMap::erase(std::int32_t id) {
    const std::size_t i = lowerBound(id);
    if (i == ids_.size() || ids_[i] != id || entities_[i] == nullptr) {
        return false;
    }
    const std::uint32_t place = places_[i];
    entities_[i] = nullptr;
    ++holes_;
    std::shared_ptr<Entity> removed = std::move(owners_[place]);
    freePlaces_.push_back(place);
    // With 10 entities left, compaction runs at the 43rd hole.
    if (holes_ > size() + 32) {
        compact();
    }
    if (Snapshot::active()) {
        Snapshot::retain(std::move(removed));
    }
    return true;
}

void EntityMap::compact() const {
    // owners_ is not touched: positions move but keep their places into it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (entities_[i] != nullptr) {
            ids_[kept] = ids_[i];
            entities_[kept] = entities_[i];
            places_[kept] = places_[i];
            ++kept;
        }
    }
    ids_.resize(kept);
    entities_.resize(kept);
    places_.resize(kept);
    holes_ = 0;
}

} // namespace ecs
