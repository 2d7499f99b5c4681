/*
 * Keeps a held flag for each button and emits each change after storing it, so a listener calling
 * btn sees the new state.
 */
#include "morv/input/Controller.h"

namespace morv::input {

// Every button starts released, so all ten have an entry.
Controller::Controller(int32_t index) : index_(index) {
    for (ControllerButton button : CONTROLLER_BUTTONS) {
        pressed_[button] = false;
    }
}

void Controller::press(ControllerButton button) {
    pressed_[button] = true;
    emit(ControllerEvent::BUTTON_DOWN(this, button));
}

void Controller::release(ControllerButton button) {
    pressed_[button] = false;
    emit(ControllerEvent::BUTTON_UP(this, button));
}

bool Controller::btn(ControllerButton button) const {
    auto it = pressed_.find(button);
    return it != pressed_.end() && it->second;
}

geom::Vec Controller::axis() const {
    // Opposite buttons held together cancel: LEFT with RIGTH gives 0 on x.
    return {(rigth() ? 1.0 : 0.0) + (left() ? -1.0 : 0.0),
            (down() ? 1.0 : 0.0) + (up() ? -1.0 : 0.0)};
}

} // namespace morv::input
