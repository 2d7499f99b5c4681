#pragma once

// EntityMap: entities by ID, kept sorted by ID, so every walk visits them in the
// same order on every run (a replayed attempt repeats exactly). Entities are
// constructed with increasing IDs, so registering a new one appends. Only the
// engine and the systems change these maps; everyone may read them.
//
// The sorted index is plain data in parallel arrays (IDs, entities), so a look-up
// touches few cache lines and joining moves only plain bytes; the map's strong
// references sit in a separate list of places. An entity that leaves leaves a
// hole in the arrays, closed up all at once when the map is next walked (or
// when holes outnumber the entities), so that many leaving one after another
// cost no more than one walk. To walk a map while it may change, take a
// Snapshot of it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ecs {

class Entity;

class EntityMap {
public:
    struct Slot {
        std::int32_t id;
        Entity* entity;
    };

    // Walks a map without holes (begin() closes them up).
    class Iterator {
    public:
        Iterator(const EntityMap& map, std::size_t at) : map_(&map), at_(at) {}
        Slot operator*() const { return {map_->ids_[at_], map_->entities_[at_]}; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const EntityMap* map_;
        std::size_t at_;
    };

    EntityMap() = default;
    ~EntityMap();
    EntityMap(const EntityMap&) = delete;
    EntityMap& operator=(const EntityMap&) = delete;

    std::size_t size() const { return ids_.size() - holes_; }
    bool empty() const { return size() == 0; }
    bool contains(std::int32_t id) const { return find(id) != nullptr; }
    // Null when there is none under the ID.
    std::shared_ptr<Entity> get(std::int32_t id) const;
    // The same without taking a share.
    Entity* find(std::int32_t id) const {
        const std::size_t i = lowerBound(id);
        return i < ids_.size() && ids_[i] == id ? entities_[i] : nullptr;
    }
    // The slots in ID order.
    Iterator begin() const {
        closeHoles();
        return Iterator(*this, 0);
    }
    Iterator end() const {
        closeHoles();
        return Iterator(*this, ids_.size());
    }
    // The entities in ID order.
    std::span<Entity* const> entities() const {
        closeHoles();
        return entities_;
    }

private:
    friend class Engine;
    friend class System;

    // The first position whose ID is not below `id`, holes included.
    std::size_t lowerBound(std::int32_t id) const;
    // Drops the holes: the arrays hold the entities alone, in ID order. Only
    // the layout changes, so a const map may do it.
    void closeHoles() const {
        if (holes_ != 0) {
            compact();
        }
    }
    void compact() const;
    // Whether the ID was not there before.
    bool insert(const std::shared_ptr<Entity>& entity);
    // Whether there was one to remove. While any walk runs, the removed entity is
    // kept alive until the walks end (Snapshot).
    bool erase(std::int32_t id);

    // At a hole, the ID that left and a null entity.
    mutable std::vector<std::int32_t> ids_;
    mutable std::vector<Entity*> entities_;
    // For each position, the place of the map's strong reference.
    mutable std::vector<std::uint32_t> places_;
    mutable std::size_t holes_ = 0;
    std::vector<std::shared_ptr<Entity>> owners_;
    std::vector<std::uint32_t> freePlaces_;
};

} // namespace ecs
