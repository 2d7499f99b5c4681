/*
 * Builds the key-code-to-name table once, during static initialisation, and answers lookups from
 * it. Fixed entries cover control keys, punctuation, mouse buttons and the sided modifiers, whose
 * codes add a location offset to the plain modifier's code. Loops then add the digits, numpad
 * digits, letters and function keys.
 */
#include "morv/input/Key.h"

namespace morv::input {

namespace {

// Offsets added to a modifier's code to tell left from right: SHIFT at 16 plus 512 gives RSHIFT at
// 528.
constexpr int32_t LOC_LEFT = 256;
constexpr int32_t LOC_RIGHT = 512;

std::map<int32_t, std::string> buildKeyNames() {
    std::map<int32_t, std::string> names = {
        {8, "BACKSPACE"},
        {9, "TAB"},
        {13, "ENTER"},
        {16, "SHIFT"},
        {17, "CTRL"},
        {18, "ALT"},
        {19, "PAUSE_BREAK"},
        {20, "CAPS_LOCK"},
        {27, "ESCAPE"},
        {32, "SPACE"},
        {33, "PGUP"},
        {34, "PGDOWN"},
        {35, "END"},
        {36, "HOME"},
        {37, "LEFT"},
        {38, "UP"},
        {39, "RIGHT"},
        {40, "DOWN"},
        {45, "INSERT"},
        {46, "DELETE"},
        {91, "LEFT_WINDOW_KEY"},
        {92, "RIGHT_WINDOW_KEY"},
        {93, "CONTEXT_MENU"},
        {144, "NUM_LOCK"},
        {145, "SCROLL_LOCK"},
        {106, "NUMPAD_MULT"},
        {107, "NUMPAD_ADD"},
        {108, "NUMPAD_ENTER"},
        {109, "NUMPAD_SUB"},
        {110, "NUMPAD_DOT"},
        {111, "NUMPAD_DIV"},
        {186, "QWERTY_SEMICOLON"},
        {187, "QWERTY_EQUALS"},
        {188, "QWERTY_COMMA"},
        {189, "QWERTY_MINUS"},
        {190, "QWERTY_PERIOD"},
        {191, "QWERTY_SLASH"},
        {192, "QWERTY_TILDE"},
        {219, "QWERTY_BRACKET_LEFT"},
        {220, "QWERTY_BACKSLASH"},
        {221, "QWERTY_BRACKET_RIGHT"},
        {222, "QWERTY_QUOTE"},
        {226, "INTL_BACKSLASH"},
        {0, "MOUSE_LEFT"},
        {1, "MOUSE_RIGHT"},
        {2, "MOUSE_MIDDLE"},
        {3, "MOUSE_BACK"},
        {4, "MOUSE_FORWARD"},
        {LOC_LEFT, "LOC_LEFT"},
        {LOC_RIGHT, "LOC_RIGHT"},
        {16 + LOC_LEFT, "LSHIFT"},
        {16 + LOC_RIGHT, "RSHIFT"},
        {17 + LOC_LEFT, "LCTRL"},
        {17 + LOC_RIGHT, "RCTRL"},
        {18 + LOC_LEFT, "LALT"},
        {18 + LOC_RIGHT, "RALT"},
    };
    // Built by appending: GCC 12 warns falsely on "literal" + std::string.
    auto numbered = [](const char* prefix, int32_t n) {
        std::string name(prefix);
        name += std::to_string(n);
        return name;
    };
    // Digit n goes to 48 + n on the main row and to 96 + n on the numpad, so 7 gives NUMBER_7 at
    // 55 and NUMPAD_7 at 103.
    for (int32_t digit = 0; digit <= 9; ++digit) {
        names[48 + digit] = numbered("NUMBER_", digit);
        names[96 + digit] = numbered("NUMPAD_", digit);
    }
    // Letter codes equal their uppercase character value, so code 65 is named A.
    for (int32_t letter = 'A'; letter <= 'Z'; ++letter) {
        names[letter] = std::string(1, static_cast<char>(letter));
    }
    // Function keys start right after NUMPAD_DIV at 111: F1 is 112 and F24 is 135.
    for (int32_t number = 1; number <= 24; ++number) {
        names[111 + number] = numbered("F", number);
    }
    return names;
}

} // namespace

const std::map<int32_t, std::string> Key::KeyNames = buildKeyNames();

// Gives nullopt rather than an empty string for a code without a name, so callers can tell the two
// apart.
std::optional<std::string> Key::name(int32_t code) {
    auto it = KeyNames.find(code);
    if (it == KeyNames.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace morv::input
