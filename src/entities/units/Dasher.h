#pragma once

// Dasher: the ram, the unit every play-through starts with. It has no weapon:
// the action button makes it charge a short way in the direction it is
// moving, with a "dash" sound.

#include "src/entities/units/UnitEntity.h"

#include <string_view>

namespace entities::units {

class Dasher : public UnitEntity {
public:
    Dasher();

    std::string_view className() const override { return "entities.units.Dasher"; }

    // Starts a dash while moving and not already dashing; a standing ram does
    // not charge.
    void action_on() override;
};

} // namespace entities::units
