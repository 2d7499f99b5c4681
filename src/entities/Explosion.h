#pragma once

// Explosion: a short-lived effect at the place its source stands when it is
// built: one "explode" sound and one burst of white particles that grow as
// they fly out. It carries its Remove from the start, so it lives through a
// single pass of the systems.

#include "src/ecs/Entity.h"

#include <string_view>

namespace entities {

class Explosion : public ecs::Entity {
public:
    // The source's Pos is copied: the explosion stays put if the source moves
    // on or leaves. A source without a Pos explodes at (0, 0).
    explicit Explosion(const ecs::Entity& source);

    std::string_view className() const override { return "entities.Explosion"; }
};

} // namespace entities
