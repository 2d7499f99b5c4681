#pragma once

// Keyboard: records which keys are down, announces every key-down (repeats
// included), key-up and text input to its listeners, and then presses or
// releases the controller button the key is bound to. The bindings form one
// table read both ways: a key drives at most one button of one controller and
// a button of a controller has at most one key.

#include "morv/events/Emitter.h"
#include "morv/input/ControllerButton.h"
#include "morv/input/KeyboardEvent.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace morv {
class MORV;
}

namespace morv::input {

class Keyboard : public events::Emitter<KeyboardEvent> {
public:
    struct Binding {
        int32_t index;        // controller index
        ControllerButton btn; // the button the key drives
        bool operator==(const Binding&) const = default;
    };

    // Builds an empty button map for each of the console's controllers, then
    // installs the default bindings.
    explicit Keyboard(MORV& console);

    void keyDown(int32_t code);
    void keyUp(int32_t code);
    void input(const std::string& text);
    bool isDown(int32_t code) const;

    // Binds the key to the button of controller `index`, first unbinding the
    // key that drove that button and the button that the key drove. An index
    // without a controller raises "No controller with index <index>" and
    // changes nothing.
    Keyboard& map(int32_t code, ControllerButton button, int32_t index = 0);
    std::optional<Binding> whichMap(int32_t code) const;
    // The key bound to the button of controller `index` (0 when omitted).
    std::optional<int32_t> whichKey(int32_t index, ControllerButton button) const;
    std::optional<int32_t> whichKey(ControllerButton button) const { return whichKey(0, button); }

    // The twenty default bindings of controllers 0 and 1.
    Keyboard& defaultControllerMapping();

    const std::map<int32_t, std::map<ControllerButton, int32_t>>& keyMap() const { return keyMap_; }
    const std::map<int32_t, Binding>& ctrlMap() const { return ctrlMap_; }

private:
    void drive(int32_t code, bool down);

    MORV& morv_;
    std::unordered_map<int32_t, bool> keysDown_;
    std::map<int32_t, std::map<ControllerButton, int32_t>> keyMap_;
    std::map<int32_t, Binding> ctrlMap_;
};

} // namespace morv::input
