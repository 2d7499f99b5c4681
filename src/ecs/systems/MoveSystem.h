#pragma once

// MoveSystem: moves free movers (projectiles, the flyer) by Speed along their
// Direction as it is, not normalised, adds each step's length to their
// Distance, and tags them with Remove once the distance reaches its maximum.
// A mover with StayOnMap is then held inside the map's rectangle.

#include "src/ecs/UpdateSystem.h"

#include "morv/geom/Rect.h"

#include <optional>

namespace ecs::systems {

class MoveSystem : public UpdateSystem {
public:
    // `map`: the level's rectangle in pixels; without one nothing holds a mover.
    explicit MoveSystem(std::optional<morv::geom::Rect> map = std::nullopt);

    void updateEntity(Entity& e, double dt) override;

    const std::optional<morv::geom::Rect> map;
};

} // namespace ecs::systems
