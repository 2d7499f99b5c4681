#pragma once

// Mouse: the pointer position in console pixels, wrapped into the screen, one
// held flag for all buttons, and button events for its listeners. Moving the
// pointer sends nothing; presses carry the position their caller passed.

#include "morv/events/Emitter.h"
#include "morv/input/MouseButton.h"
#include "morv/input/MouseEvent.h"

#include <cstdint>

namespace morv {
class MORV;
}

namespace morv::input {

class Mouse : public events::Emitter<MouseEvent> {
public:
    explicit Mouse(MORV& console);

    void push(MouseButton button, int32_t x, int32_t y);
    void release(MouseButton button, int32_t x, int32_t y);
    // Wraps the position into the console's current width and height; a side
    // of 0 raises "Mod by 0 Error." (x is stored before y is wrapped).
    void moveTo(int32_t x, int32_t y);

    bool set_cursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }

    int32_t x() const { return x_; }
    int32_t y() const { return y_; }
    bool isDown() const { return isDown_; }

    bool enabled = true;

private:
    MORV& morv_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    bool isDown_ = false;
    bool cursorVisible_ = true;
};

} // namespace morv::input
