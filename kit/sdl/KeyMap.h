#pragma once

// Translation of SDL scancodes (key positions, whatever the layout) into kit's
// key codes (kit/Keyboard.h).

#include <SDL.h>

namespace kit::sdl {

// 0 for a key kit has no code for.
int keyCodeFor(SDL_Scancode scancode);

} // namespace kit::sdl
