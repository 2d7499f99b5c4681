#pragma once

// What the mouse sends its listeners: a button press or release, with the
// position its caller passed (console pixels, not wrapped).

#include "morv/input/MouseButton.h"

#include <cstdint>

namespace morv::input {

struct MouseEvent {
    enum class Kind : int32_t { DOWN, UP };

    static MouseEvent DOWN(MouseButton button, int32_t x, int32_t y) {
        return {Kind::DOWN, button, x, y};
    }
    static MouseEvent UP(MouseButton button, int32_t x, int32_t y) {
        return {Kind::UP, button, x, y};
    }

    int32_t ordinal() const { return static_cast<int32_t>(kind); }
    bool operator==(const MouseEvent&) const = default;

    Kind kind = Kind::DOWN;
    MouseButton button = MouseButton::LEFT;
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace morv::input
