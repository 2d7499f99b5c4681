#pragma once

// End: the zone that ends the level when the player's unit touches it. Its hit
// box is centred on the point it is given. Only an entity steered by the
// player (one carrying a Controller) counts; replayed units and shots pass.

#include "src/ecs/Entity.h"

#include "morv/Fn.h"

#include <string_view>

namespace entities {

class End : public ecs::Entity {
public:
    // `callback` runs in every step of the player's overlap; an empty one is
    // skipped.
    End(double x, double y, double width, double height, morv::Fn<void()> callback);

    std::string_view className() const override { return "entities.End"; }
};

} // namespace entities
