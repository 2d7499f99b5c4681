#pragma once

// Tank: moves along one axis at a time and fires a heavy shell the way it
// faces, at most once every few seconds and once per press. Like the
// shooter's, every shell is made twice: one for the screen, one kept in the
// unit's recording.

#include "src/entities/units/UnitEntity.h"

#include <memory>
#include <string_view>

namespace ecs::components {
class Cooldown;
}

namespace entities {
class TankProjectile;
}

namespace entities::units {

class Tank : public UnitEntity {
public:
    Tank();

    std::string_view className() const override { return "entities.units.Tank"; }

    // Fires when armed and cooled down; a press during the cooldown is lost.
    // A tank without a Pos fires nothing.
    void action_on() override;
    // Arms again.
    void action_off() override;

    // A new, unregistered shell at the tank's position, heading the way the
    // tank faces; up, the way its sprite is drawn, before it was ever steered.
    std::shared_ptr<TankProjectile> projectile() const;

    // The tank's own Cooldown component.
    const std::shared_ptr<ecs::components::Cooldown> cooldown;
    // Armed: the next press may fire.
    bool can_fire = true;
};

} // namespace entities::units
