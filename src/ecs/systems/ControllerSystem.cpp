/*
 * Each step copies the controller's axis into every member's Direction. Between steps, presses and
 * releases of button A are passed to member units. The constructor hands the controller a listener
 * that holds only a weak pointer to self_, a shared cell pointing at this system. The cell dies
 * with the system, so the lock fails and later events are dropped. shutdown() removes the listener
 * from the controller, and the empty listener_ keeps a second call from doing it again.
 */
#include "src/ecs/systems/ControllerSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Facing.h"
#include "src/entities/units/UnitEntity.h"

#include "morv/geom/Vec.h"
#include "morv/input/ControllerButton.h"

namespace ecs::systems {

using components::Controller;
using components::Direction;
using components::Facing;
using morv::input::ControllerButton;
using morv::input::ControllerEvent;

ControllerSystem::ControllerSystem(morv::input::Controller* ctrl)
    : UpdateSystem(classes<Controller, Direction>()), ctrl(ctrl),
      self_(std::make_shared<ControllerSystem*>(this)) {
    if (ctrl == nullptr) {
        return;
    }
    listener_ = ctrl->listen(
        [alive = std::weak_ptr<ControllerSystem*>(self_)](const ControllerEvent& event) {
            if (const std::shared_ptr<ControllerSystem*> system = alive.lock()) {
                (*system)->ctrlListener(event);
            }
        });
}

void ControllerSystem::updateEntity(Entity& e, double) {
    Direction* const dir = e.peek<Direction>();
    const Controller* const c = e.peek<Controller>();
    if (!dir || !c) {
        return;
    }
    // Last step's heading is saved before this step's axis overwrites it.
    dir->prev.dx = dir->dx;
    dir->prev.dy = dir->dy;
    const morv::geom::Vec axis = ctrl != nullptr ? ctrl->axis() : morv::geom::Vec{};
    double dx = axis.x;
    double dy = axis.y;
    // With one_axis, only a move along exactly one axis is kept. (1,0) passes, while a diagonal
    // such as (0.7,0.7) and a zero axis both become (0,0).
    if (c->one_axis && !((dx != 0 && dy == 0) || (dy != 0 && dx == 0))) {
        dx = 0;
        dy = 0;
    }
    dir->dx = dx;
    dir->dy = dy;
    // A zero direction leaves Facing as it was, so it keeps pointing the last way moved.
    if (dx != 0 || dy != 0) {
        if (Facing* const f = e.peek<Facing>()) {
            f->x = dx;
            f->y = dy;
        }
    }
}

void ControllerSystem::shutdown() {
    if (ctrl != nullptr && listener_) {
        ctrl->disregard(listener_);
        listener_ = {};
    }
}

void ControllerSystem::ctrlListener(const ControllerEvent& event) {
    if (event.button != ControllerButton::A) {
        return;
    }
    const bool down = event.kind == ControllerEvent::Kind::BUTTON_DOWN;
    const Snapshot members(ent_map());
    for (Entity& e : members) {
        if (!e.has<Controller>() || !e.has<Direction>()) {
            continue;
        }
        // Only UnitEntity members have action_on and action_off. Any other entity carrying both
        // components is skipped.
        auto* unit = dynamic_cast<entities::units::UnitEntity*>(&e);
        if (unit == nullptr) {
            continue;
        }
        if (down) {
            unit->action_on();
        } else {
            unit->action_off();
        }
    }
}

} // namespace ecs::systems
