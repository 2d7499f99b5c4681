#pragma once

// What a controller sends its listeners: one of its buttons went down or up.
// `controller` is the sending controller itself; its index tells the four
// apart.

#include "morv/input/ControllerButton.h"

#include <cstdint>

namespace morv::input {

class Controller;

struct ControllerEvent {
    enum class Kind : int32_t { BUTTON_DOWN, BUTTON_UP };

    static ControllerEvent BUTTON_DOWN(Controller* controller, ControllerButton button) {
        return {Kind::BUTTON_DOWN, controller, button};
    }
    static ControllerEvent BUTTON_UP(Controller* controller, ControllerButton button) {
        return {Kind::BUTTON_UP, controller, button};
    }

    int32_t ordinal() const { return static_cast<int32_t>(kind); }
    bool operator==(const ControllerEvent&) const = default;

    Kind kind = Kind::BUTTON_DOWN;
    Controller* controller = nullptr; // observed: the console owns its controllers
    ControllerButton button = ControllerButton::UP;
};

} // namespace morv::input
