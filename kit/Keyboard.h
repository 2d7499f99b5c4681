#pragma once

// Key codes carried by "keyDown" and "keyUp". Backends translate physical keys
// (by position, not by layout) into these codes; the left and right variants of
// Shift, Ctrl, Alt and the system key arrive as the plain code.

namespace kit::Keyboard {

inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int ENTER = 13;
inline constexpr int SHIFT = 16;
inline constexpr int CONTROL = 17;
inline constexpr int ALTERNATE = 18;
inline constexpr int PAUSE = 19;
inline constexpr int CAPS_LOCK = 20;
inline constexpr int ESCAPE = 27;
inline constexpr int SPACE = 32;
inline constexpr int PAGE_UP = 33;
inline constexpr int PAGE_DOWN = 34;
inline constexpr int END = 35;
inline constexpr int HOME = 36;
inline constexpr int LEFT = 37;
inline constexpr int UP = 38;
inline constexpr int RIGHT = 39;
inline constexpr int DOWN = 40;
inline constexpr int INSERT = 45;
inline constexpr int DELETE = 46;
// NUMBER_0 + n for the digit n.
inline constexpr int NUMBER_0 = 48;
// A + n for the n-th letter of A to Z.
inline constexpr int A = 65;
inline constexpr int LEFT_SYSTEM = 91;
inline constexpr int RIGHT_SYSTEM = 92;
inline constexpr int MENU = 93;
// NUMPAD_0 + n for keypad digit n.
inline constexpr int NUMPAD_0 = 96;
inline constexpr int NUMPAD_MULTIPLY = 106;
inline constexpr int NUMPAD_ADD = 107;
inline constexpr int NUMPAD_ENTER = 108;
inline constexpr int NUMPAD_SUBTRACT = 109;
inline constexpr int NUMPAD_DECIMAL = 110;
inline constexpr int NUMPAD_DIVIDE = 111;
// F1 + n - 1 for Fn, n from 1 to 24.
inline constexpr int F1 = 112;
inline constexpr int NUM_LOCK = 144;
inline constexpr int SCROLL_LOCK = 145;
inline constexpr int SEMICOLON = 186;
inline constexpr int EQUAL = 187;
inline constexpr int COMMA = 188;
inline constexpr int MINUS = 189;
inline constexpr int PERIOD = 190;
inline constexpr int SLASH = 191;
inline constexpr int BACKQUOTE = 192;
inline constexpr int LEFT_BRACKET = 219;
inline constexpr int BACKSLASH = 220;
inline constexpr int RIGHT_BRACKET = 221;
inline constexpr int QUOTE = 222;
inline constexpr int INTL_BACKSLASH = 226;

} // namespace kit::Keyboard
