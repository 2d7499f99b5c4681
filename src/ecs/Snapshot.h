#pragma once

// Snapshot: the entities of a map at one moment, for one walk. Every pass of a
// system, every query and every proposal of a new system walks a snapshot, so
// changes made during the walk (entities registered or removed, components
// added or removed) take effect at once in the maps without disturbing the
// walk:
//   - an entity that joins the map during the walk is not visited by it;
//   - an entity that leaves the map during the walk is still visited if it comes
//     later, and stays alive until the last running walk has ended;
//   - each entity of the snapshot is visited exactly once, in ID order.
//
//     for (ecs::Entity& e : ecs::Snapshot(members)) { ... }

#include <cstddef>
#include <memory>
#include <vector>

namespace ecs {

class Entity;
class EntityMap;

class Snapshot {
public:
    explicit Snapshot(const EntityMap& map);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    class Iterator {
    public:
        explicit Iterator(Entity* const* at) : at_(at) {}
        Entity& operator*() const { return **at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Entity* const* at_;
    };

    Iterator begin() const { return Iterator(entities_.data()); }
    Iterator end() const { return Iterator(entities_.data() + entities_.size()); }
    std::size_t size() const { return entities_.size(); }
    bool empty() const { return entities_.empty(); }
    Entity& operator[](std::size_t i) const { return *entities_[i]; }

    // Whether some walk is running.
    static bool active();

private:
    friend class EntityMap;
    // Keeps an entity that left a map alive until the running walks have ended.
    static void retain(std::shared_ptr<Entity> entity);

    std::vector<Entity*> entities_;
};

} // namespace ecs
