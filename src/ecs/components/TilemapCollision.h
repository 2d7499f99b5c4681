#pragma once

// TilemapCollision: the entity is kept out of solid tiles. A Collision by its
// fields, but stored under its own name: an entity holding one has no Collision.

#include "src/ecs/components/Collision.h"

namespace ecs::components {

class TilemapCollision
    : public ComponentOf<TilemapCollision, "ecs.components.TilemapCollision", Collision> {
public:
    using ComponentOf::ComponentOf;
};

} // namespace ecs::components
