#pragma once

// Controller: one virtual game pad. It remembers which buttons are held and
// announces every press and release, held or not, to its listeners; the
// listeners run after the button's state has changed. Keys and game pads
// press the same buttons, so a button is released by whichever lets go first.

#include "morv/events/Emitter.h"
#include "morv/geom/Vec.h"
#include "morv/input/ControllerButton.h"
#include "morv/input/ControllerEvent.h"

#include <cstdint>
#include <map>

namespace morv::input {

class Controller : public events::Emitter<ControllerEvent> {
public:
    explicit Controller(int32_t index);

    void press(ControllerButton button);
    void release(ControllerButton button);
    bool btn(ControllerButton button) const;

    // (RIGTH - LEFT, DOWN - UP), each -1, 0 or 1; not normalised.
    geom::Vec axis() const;

    bool up() const { return btn(ControllerButton::UP); }
    bool down() const { return btn(ControllerButton::DOWN); }
    bool left() const { return btn(ControllerButton::LEFT); }
    bool rigth() const { return btn(ControllerButton::RIGTH); }
    bool a() const { return btn(ControllerButton::A); }
    bool b() const { return btn(ControllerButton::B); }
    bool x() const { return btn(ControllerButton::X); }
    bool y() const { return btn(ControllerButton::Y); }
    bool select() const { return btn(ControllerButton::SELECT); }
    bool start() const { return btn(ControllerButton::START); }

    int32_t index() const { return index_; }

    // Whether key bindings may press and release this controller's buttons.
    bool keyboardMap = true;

private:
    int32_t index_;
    std::map<ControllerButton, bool> pressed_;
};

} // namespace morv::input
