#pragma once

// SpawnEffect: the swirl with which a knight appears: one "spawn" sound and one
// burst of coloured particles that shrink as they fly, starting at a distance
// taken from the source's bounding box. Like the explosion, it lives through a
// single pass of the systems.

#include "src/ecs/Entity.h"

#include <string_view>

namespace entities {

class SpawnEffect : public ecs::Entity {
public:
    // Shares the source's own Pos, so the burst starts wherever the source is
    // when the particles are emitted. Without a Pos the effect gets one at
    // (0, 0); without a BoundingBox its particles start on the source.
    explicit SpawnEffect(const ecs::Entity& source);

    std::string_view className() const override { return "entities.SpawnEffect"; }
};

} // namespace entities
