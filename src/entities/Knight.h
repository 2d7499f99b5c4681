#pragma once

// Knight: the melee enemy. It keeps the nearest invader within reach as its
// target, walks toward it over the tile map and strikes its current target
// once a second, from its first frame on. When its health is gone it
// explodes and drops three coins.

#include "src/ecs/Entity.h"

#include <memory>
#include <string_view>

namespace ecs::components {
class Pos;
}

namespace entities {

class Knight : public ecs::Entity {
public:
    // Stands on `pos` itself (its feet); a null one places it at (0, 0).
    explicit Knight(std::shared_ptr<ecs::components::Pos> pos);

    std::string_view className() const override { return "entities.Knight"; }

    // Chases the new target, or stands still when there is none.
    void onTargetChange(const std::shared_ptr<ecs::Entity>& target);
    // One strike at the current target, if any; the reach was checked when
    // the target was chosen earlier in the frame.
    void onAttack();

private:
    void onDeath();
};

} // namespace entities
