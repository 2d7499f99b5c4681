#pragma once

// UnitEntity: the base of the hireable units. The controller system calls
// action_on when button A of controller 0 goes down and action_off when it goes
// up, for every unit it drives; both do nothing unless a unit overrides them.

#include "src/ecs/Entity.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ecs::components {
class BoundingBox;
class Hitbox;
} // namespace ecs::components

namespace entities::units {

class UnitEntity : public ecs::Entity {
public:
    using ecs::Entity::Entity;

    std::string_view className() const override { return "entities.units.UnitEntity"; }

    virtual void action_on() {}
    virtual void action_off() {}

protected:
    // The body the ram, the shooter and the tank share: hit by the enemy side
    // in a 6 x 7 box just above the position, drawn within 12 x 10 above it.
    static std::shared_ptr<ecs::components::Hitbox> groundHitbox();
    static std::shared_ptr<ecs::components::BoundingBox> groundBoundingBox();
};

} // namespace entities::units
