#pragma once

// TankProjectile: the tank's shell, a sprite that flies over walls along the
// heading it was fired in and explodes where it hits.

#include "src/ecs/Entity.h"

#include "morv/geom/Vec.h"

#include <memory>
#include <string_view>

namespace ecs::components {
class Pos;
}

namespace entities {

class TankProjectile : public ecs::Entity {
public:
    // `pos` becomes the shell's own Pos (not a copy); `dir` is read once.
    TankProjectile(std::shared_ptr<ecs::components::Pos> pos, const morv::geom::Vec& dir);

    std::string_view className() const override { return "entities.TankProjectile"; }

    // The hit box's callback: damages `other`, takes the shell out and leaves
    // an explosion where the shell is.
    void onHit(ecs::Entity& other, double ox, double oy);
};

} // namespace entities
