#pragma once

// UnitEntity: the base of the hireable units. The controller system calls
// action_on when button A of controller 0 goes down and action_off when it goes
// up, for every unit it drives; both do nothing unless a unit overrides them.

#include "src/ecs/Entity.h"

#include <optional>
#include <string>
#include <string_view>

namespace entities::units {

class UnitEntity : public ecs::Entity {
public:
    using ecs::Entity::Entity;

    std::string_view className() const override { return "entities.units.UnitEntity"; }

    virtual void action_on() {}
    virtual void action_off() {}
};

} // namespace entities::units
