#include "morv/input/Keyboard.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "morv/input/Controller.h"

namespace morv::input {

Keyboard::Keyboard(MORV& console) : morv_(console) {
    for (int32_t i = 0; i < morv_.ctrlNum(); ++i) {
        keyMap_[i] = {};
    }
    defaultControllerMapping();
}

void Keyboard::keyDown(int32_t code) {
    keysDown_[code] = true;
    emit(KeyboardEvent::KEY_DOWN(code));
    drive(code, true);
}

void Keyboard::keyUp(int32_t code) {
    keysDown_[code] = false;
    emit(KeyboardEvent::KEY_UP(code));
    drive(code, false);
}

// Looked up after the listeners ran: a listener that rebinds the key changes
// what this very event presses.
void Keyboard::drive(int32_t code, bool down) {
    auto it = ctrlMap_.find(code);
    if (it == ctrlMap_.end()) {
        return;
    }
    const Binding binding = it->second;
    Controller* controller = morv_.ctrl(binding.index);
    if (controller == nullptr || !controller->keyboardMap) {
        return;
    }
    if (down) {
        controller->press(binding.btn);
    } else {
        controller->release(binding.btn);
    }
}

void Keyboard::input(const std::string& text) {
    emit(KeyboardEvent::INPUT(text));
}

bool Keyboard::isDown(int32_t code) const {
    auto it = keysDown_.find(code);
    return it != keysDown_.end() && it->second;
}

Keyboard& Keyboard::map(int32_t code, ControllerButton button, int32_t index) {
    // A binding to a missing controller would later drive nothing and could
    // never be looked up again: refuse it before touching the tables.
    if (index < 0 || index >= morv_.ctrlNum()) {
        throw Error("No controller with index " + std::to_string(index));
    }
    std::map<ControllerButton, int32_t>& buttons = keyMap_[index];
    if (auto old = buttons.find(button); old != buttons.end()) {
        ctrlMap_.erase(old->second);
    }
    if (auto old = ctrlMap_.find(code); old != ctrlMap_.end()) {
        keyMap_[old->second.index].erase(old->second.btn);
    }
    ctrlMap_[code] = Binding{index, button};
    buttons[button] = code;
    return *this;
}

std::optional<Keyboard::Binding> Keyboard::whichMap(int32_t code) const {
    auto it = ctrlMap_.find(code);
    if (it == ctrlMap_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<int32_t> Keyboard::whichKey(int32_t index, ControllerButton button) const {
    auto buttons = keyMap_.find(index);
    if (buttons == keyMap_.end()) {
        return std::nullopt;
    }
    auto it = buttons->second.find(button);
    if (it == buttons->second.end()) {
        return std::nullopt;
    }
    return it->second;
}

Keyboard& Keyboard::defaultControllerMapping() {
    using B = ControllerButton;
    return map(65, B::LEFT)     // A
        .map(68, B::RIGTH)      // D
        .map(87, B::UP)         // W
        .map(83, B::DOWN)       // S
        .map(74, B::A)          // J
        .map(75, B::B)          // K
        .map(85, B::X)          // U
        .map(73, B::Y)          // I
        .map(27, B::SELECT)     // ESCAPE
        .map(32, B::START)      // SPACE
        .map(37, B::LEFT, 1)    // LEFT arrow
        .map(39, B::RIGTH, 1)   // RIGHT arrow
        .map(38, B::UP, 1)      // UP arrow
        .map(40, B::DOWN, 1)    // DOWN arrow
        .map(97, B::A, 1)       // NUMPAD_1
        .map(98, B::B, 1)       // NUMPAD_2
        .map(100, B::X, 1)      // NUMPAD_4
        .map(101, B::Y, 1)      // NUMPAD_5
        .map(528, B::SELECT, 1) // RSHIFT
        .map(13, B::START, 1);  // ENTER
}

} // namespace morv::input
