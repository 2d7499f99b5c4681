#pragma once

// Flyer: moves freely over walls, though not off the map, and, for as long as the action button is
// held, fires pairs of small shots from an interval spawn on the unit. The
// interval spawn is what its recording keeps of the shooting: a replay adds
// and removes it where the attempt pressed and released the button, and the
// ghost fires new shots from where it is replayed.

#include "src/entities/units/UnitEntity.h"

#include <memory>
#include <string_view>
#include <vector>

namespace entities::units {

class Flyer : public UnitEntity {
public:
    Flyer();

    std::string_view className() const override { return "entities.units.Flyer"; }

    // Puts the gun (an interval spawn of spawn_bullets) on the unit.
    void action_on() override;
    // Takes it off.
    void action_off() override;

    // Two new, unregistered shots above the flyer, one each side; none for a
    // flyer without a Pos or one tagged to leave the level.
    std::vector<std::shared_ptr<ecs::Entity>> spawn_bullets() const;

    // Firing: the button is held and the gun is on the unit.
    bool _action = false;
};

} // namespace entities::units
