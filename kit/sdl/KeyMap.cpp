/*
 * Maps an SDL scancode, which is a key position, to a kit key code. Where a run of scancodes is
 * contiguous, the code is found by offset arithmetic; this assumes kit's codes for the same keys
 * are contiguous too. Every other known key goes through the switch. A scancode with no entry
 * gives 0.
 */
#include "kit/sdl/KeyMap.h"

#include "kit/Keyboard.h"

namespace kit::sdl {

int keyCodeFor(SDL_Scancode scancode) {
    namespace K = kit::Keyboard;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        // For example, SDL_SCANCODE_C is two past A, so it gives K::A + 2.
        return K::A + (scancode - SDL_SCANCODE_A);
    }
    // SDL orders the digit row 1 to 9, then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        // SDL_SCANCODE_5 gives NUMBER_0 + 5. The 0 key comes after 9 in SDL's order, so the switch
        // handles it.
        return K::NUMBER_0 + 1 + (scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        // The keypad follows the same rule: KP_1 to KP_9 give NUMPAD_0 + 1 to NUMPAD_0 + 9, and
        // KP_0 is handled in the switch.
        return K::NUMPAD_0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return K::F1 + (scancode - SDL_SCANCODE_F1);
    }
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        // F13 gives K::F1 + 12, so kit's F13 to F24 codes are taken to follow F12 directly.
        return K::F1 + 12 + (scancode - SDL_SCANCODE_F13);
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return K::NUMBER_0;
    case SDL_SCANCODE_KP_0:
        return K::NUMPAD_0;
    case SDL_SCANCODE_BACKSPACE:
        return K::BACKSPACE;
    case SDL_SCANCODE_TAB:
        return K::TAB;
    case SDL_SCANCODE_RETURN:
        return K::ENTER;
    // Both return scancodes report Enter.
    case SDL_SCANCODE_RETURN2:
        return K::ENTER;
    case SDL_SCANCODE_LSHIFT:
    // The left and right keys of each modifier give the same code, so releasing either one sends
    // the same key-up.
    case SDL_SCANCODE_RSHIFT:
        return K::SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return K::CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return K::ALTERNATE;
    case SDL_SCANCODE_PAUSE:
        return K::PAUSE;
    case SDL_SCANCODE_CAPSLOCK:
        return K::CAPS_LOCK;
    case SDL_SCANCODE_ESCAPE:
        return K::ESCAPE;
    case SDL_SCANCODE_SPACE:
        return K::SPACE;
    case SDL_SCANCODE_PAGEUP:
        return K::PAGE_UP;
    case SDL_SCANCODE_PAGEDOWN:
        return K::PAGE_DOWN;
    case SDL_SCANCODE_END:
        return K::END;
    case SDL_SCANCODE_HOME:
        return K::HOME;
    case SDL_SCANCODE_LEFT:
        return K::LEFT;
    case SDL_SCANCODE_UP:
        return K::UP;
    case SDL_SCANCODE_RIGHT:
        return K::RIGHT;
    case SDL_SCANCODE_DOWN:
        return K::DOWN;
    case SDL_SCANCODE_INSERT:
        return K::INSERT;
    case SDL_SCANCODE_DELETE:
        return K::DELETE;
    case SDL_SCANCODE_LGUI:
        return K::LEFT_SYSTEM;
    case SDL_SCANCODE_RGUI:
        return K::RIGHT_SYSTEM;
    case SDL_SCANCODE_APPLICATION:
        return K::MENU;
    case SDL_SCANCODE_KP_MULTIPLY:
        return K::NUMPAD_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS:
        return K::NUMPAD_ADD;
    case SDL_SCANCODE_KP_ENTER:
        return K::NUMPAD_ENTER;
    case SDL_SCANCODE_KP_MINUS:
        return K::NUMPAD_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD:
        return K::NUMPAD_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE:
        return K::NUMPAD_DIVIDE;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return K::NUM_LOCK;
    case SDL_SCANCODE_SCROLLLOCK:
        return K::SCROLL_LOCK;
    case SDL_SCANCODE_SEMICOLON:
        return K::SEMICOLON;
    case SDL_SCANCODE_EQUALS:
        return K::EQUAL;
    case SDL_SCANCODE_COMMA:
        return K::COMMA;
    case SDL_SCANCODE_MINUS:
        return K::MINUS;
    case SDL_SCANCODE_PERIOD:
        return K::PERIOD;
    case SDL_SCANCODE_SLASH:
        return K::SLASH;
    case SDL_SCANCODE_GRAVE:
        return K::BACKQUOTE;
    case SDL_SCANCODE_LEFTBRACKET:
        return K::LEFT_BRACKET;
    case SDL_SCANCODE_BACKSLASH:
        return K::BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET:
        return K::RIGHT_BRACKET;
    case SDL_SCANCODE_APOSTROPHE:
        return K::QUOTE;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return K::INTL_BACKSLASH;
    // 0 means there is no kit code for the key.
    default:
        return 0;
    }
}

} // namespace kit::sdl
