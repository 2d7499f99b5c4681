#pragma once

// EntityMap: entities by ID, kept sorted by ID, so every walk visits them in the
// same order on every run (a replayed attempt repeats exactly). Entities are
// constructed with increasing IDs, so registering a new one appends. Only the
// engine and the systems change these maps; everyone may read them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ecs {

class Entity;

class EntityMap {
public:
    struct Slot {
        std::int32_t id;
        std::shared_ptr<Entity> entity;
    };

    EntityMap() = default;
    ~EntityMap();
    EntityMap(const EntityMap&) = delete;
    EntityMap& operator=(const EntityMap&) = delete;

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    bool contains(std::int32_t id) const;
    // Null when there is none under the ID.
    std::shared_ptr<Entity> get(std::int32_t id) const;
    auto begin() const { return slots_.cbegin(); }
    auto end() const { return slots_.cend(); }

private:
    friend class Engine;
    friend class System;

    // Whether the ID was not there before.
    bool insert(const std::shared_ptr<Entity>& entity);
    // Whether there was one to remove. While any walk runs, the removed entity is
    // kept alive until the walks end (Snapshot).
    bool erase(std::int32_t id);

    std::vector<Slot> slots_;
};

} // namespace ecs
