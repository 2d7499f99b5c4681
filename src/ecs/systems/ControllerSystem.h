#pragma once

// ControllerSystem: the player's controller drives the units that carry a
// Controller. Each step the pad sets their Direction (and Facing, when the
// direction is not zero); between steps, button A going down or up calls
// action_on or action_off of every unit driven.
//
// The button listener is subscribed from construction on and stays subscribed
// until shutdown(); once the system is destroyed it does nothing.

#include "src/ecs/UpdateSystem.h"

#include "morv/input/Controller.h"
#include "morv/input/ControllerEvent.h"

#include <memory>

namespace ecs::systems {

class ControllerSystem : public UpdateSystem {
public:
    // Subscribes ctrlListener to `ctrl`; a null controller steers nothing.
    explicit ControllerSystem(morv::input::Controller* ctrl);

    void updateEntity(Entity& e, double dt) override;
    // Unsubscribes the button listener.
    void shutdown() override;

    // Button A down: action_on of every member; up: action_off. Members that
    // are not units, or that lost their Controller or Direction through another
    // engine, are left alone.
    void ctrlListener(const morv::input::ControllerEvent& event);

    // Observed: the console owns its controllers.
    morv::input::Controller* const ctrl;

private:
    // Lets the listener outlive the system without reaching it.
    std::shared_ptr<ControllerSystem*> self_;
    morv::input::Controller::Listener listener_;
};

} // namespace ecs::systems
