#pragma once

// EntityState: an entity's components and their field values at one moment,
// to put the entity back into later. A shot kept in a recording is registered
// again by every replay of it; each replay restores it to the state it was
// fired in, so it flies its whole way again with its sound, however its last
// replay ended.
//
// The same component objects come back (other entities may share them, as a
// trail shares its shot's Pos); only their own fields are reset. Records they
// hold by reference are not copied.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"

#include <memory>
#include <vector>

namespace ecs {

class Entity;

class EntityState {
public:
    // The state of an entity with no components.
    EntityState() = default;
    explicit EntityState(const Entity& entity);

    // Puts the entity back: components gained since are removed, each saved
    // component gets its saved values, and those it lost are added back (the
    // same objects, with their listeners). A registered entity is re-proposed
    // as its own add and remove do.
    void restore(Entity& entity) const;

private:
    struct Saved {
        ComponentKey key;
        std::shared_ptr<Component> component;
        // Null when the class's values cannot be copied.
        std::shared_ptr<const Component> values;
    };
    std::vector<Saved> saved_;
};

} // namespace ecs
