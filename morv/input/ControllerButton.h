#pragma once

// The ten buttons of a virtual game controller, in their fixed order. The
// fourth is spelt RIGTH, as every caller spells it.

#include <array>
#include <cstdint>
#include <string_view>

namespace morv::input {

enum class ControllerButton : int32_t { UP, DOWN, LEFT, RIGTH, A, B, X, Y, SELECT, START };

inline constexpr std::array<ControllerButton, 10> CONTROLLER_BUTTONS = {
    ControllerButton::UP,    ControllerButton::DOWN, ControllerButton::LEFT,
    ControllerButton::RIGTH, ControllerButton::A,    ControllerButton::B,
    ControllerButton::X,     ControllerButton::Y,    ControllerButton::SELECT,
    ControllerButton::START};

inline constexpr int32_t ordinal(ControllerButton button) {
    return static_cast<int32_t>(button);
}

inline constexpr std::string_view name(ControllerButton button) {
    constexpr std::array<std::string_view, 10> names = {"UP", "DOWN", "LEFT", "RIGTH",  "A",
                                                        "B",  "X",    "Y",    "SELECT", "START"};
    return names[static_cast<size_t>(button)];
}

} // namespace morv::input
