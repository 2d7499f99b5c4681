#include "morv/input/Mouse.h"

#include "morv/Arith.h"
#include "morv/MORV.h"
#include "morv/bios/BIOS.h"

namespace morv::input {

namespace {

// A negative multiple of the side ends at 0, as the second test runs after
// the first.
int32_t wrap(int32_t v, int32_t side) {
    if (v < 0) {
        v = side + rem(v, side);
    }
    if (v >= side) {
        v = rem(v, side);
    }
    return v;
}

} // namespace

Mouse::Mouse(MORV& console) : morv_(console) {}

void Mouse::push(MouseButton button, int32_t x, int32_t y) {
    isDown_ = true;
    emit(MouseEvent::DOWN(button, x, y));
}

void Mouse::release(MouseButton button, int32_t x, int32_t y) {
    isDown_ = false;
    emit(MouseEvent::UP(button, x, y));
}

void Mouse::moveTo(int32_t x, int32_t y) {
    x_ = wrap(x, morv_.width());
    y_ = wrap(y, morv_.height());
}

bool Mouse::set_cursorVisible(bool visible) {
    if (morv_.bios) {
        morv_.bios->setCursorVisibility(visible);
    }
    cursorVisible_ = visible;
    return visible;
}

} // namespace morv::input
