#pragma once

// Arrow: an archer's shot. It flies in a straight line toward the point where
// its target stood when it was shot, over walls, gates and enemies, drawn as
// a short line with a dotted trail; the first hit box of the player's group it
// touches takes 1 damage with "hit1", and the arrow is gone.

#include "src/ecs/Entity.h"

#include <string_view>

namespace entities {

class Arrow : public ecs::Entity {
public:
    // Starts at the source's position, heading for the target's. A target on
    // the source's very spot gives no heading; the arrow then flies straight
    // down, the side the archer shoots to, and spends its range like any other.
    // An entity without a Pos counts as standing at (0, 0).
    Arrow(const ecs::Entity& source, const ecs::Entity& target);

    std::string_view className() const override { return "entities.Arrow"; }

    // The hit callback.
    void onCollision(ecs::Entity& other, double ox, double oy);
};

} // namespace entities
