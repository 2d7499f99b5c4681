#pragma once

// Shooter: fires one bullet per press of the action button, straight up; a
// held button fires nothing more until it is released. Every shot is made
// twice: one bullet for the screen and one kept in the unit's recording, so
// that a replay of the attempt fires it again.

#include "src/entities/units/UnitEntity.h"

#include <memory>
#include <string_view>

namespace entities {
class Bullet;
}

namespace entities::units {

class Shooter : public UnitEntity {
public:
    Shooter();

    std::string_view className() const override { return "entities.units.Shooter"; }

    // Fires when armed (and disarms); a shooter without a Pos fires nothing.
    void action_on() override;
    // Arms again.
    void action_off() override;

    // A new, unregistered bullet just above the shooter's gun, with its "pew".
    std::shared_ptr<Bullet> createBullet() const;

    // Armed: the next press fires.
    bool can_shoot = true;
};

} // namespace entities::units
