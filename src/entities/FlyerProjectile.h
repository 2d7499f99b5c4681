#pragma once

// FlyerProjectile: one of the flyer's small shots, a sprite with a particle
// trail that flies straight up over walls, drawn over the whole map.

#include "src/ecs/Entity.h"

#include <memory>
#include <string_view>

namespace ecs::components {
class Pos;
}

namespace entities {

class FlyerProjectile : public ecs::Entity {
public:
    // `pos` becomes the shot's own Pos (not a copy), which the trail follows.
    explicit FlyerProjectile(std::shared_ptr<ecs::components::Pos> pos);

    std::string_view className() const override { return "entities.FlyerProjectile"; }

    // The hit box's callback: damages `other` and takes the shot out.
    void onHit(ecs::Entity& other, double ox, double oy);
};

} // namespace entities
