/*
 * Tests the KeyNames table of key codes and the Key::name lookup on it, which gives nullopt for
 * codes the table lacks.
 */
#include "morv/input/Key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using morv::input::Key;

// Builds expected names such as F1 or NUMBER_0 from a prefix and a number.
std::string numbered(const char* prefix, int32_t n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

TEST(Key, HoldsExactly126Names) {
    EXPECT_EQ(Key::KeyNames.size(), 126u);
}

// Spot checks cover both ends of each numbered range as well as single named keys.
TEST(Key, NamedCodes) {
    const std::pair<int32_t, const char*> cases[] = {
        {13, "ENTER"},
        {32, "SPACE"},
        {39, "RIGHT"},
        {97, "NUMPAD_1"},
        {135, "F24"},
        {112, "F1"},
        {0, "MOUSE_LEFT"},
        {4, "MOUSE_FORWARD"},
        {48, "NUMBER_0"},
        {57, "NUMBER_9"},
        {65, "A"},
        {90, "Z"},
        {96, "NUMPAD_0"},
        {105, "NUMPAD_9"},
        {106, "NUMPAD_MULT"},
        {111, "NUMPAD_DIV"},
        {226, "INTL_BACKSLASH"},
        {256, "LOC_LEFT"},
        {512, "LOC_RIGHT"},
        {272, "LSHIFT"},
        {528, "RSHIFT"},
        {529, "RCTRL"},
        {530, "RALT"},
        {19, "PAUSE_BREAK"},
        {93, "CONTEXT_MENU"},
        {145, "SCROLL_LOCK"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(Key::name(code), std::optional<std::string>(name)) << code;
    }
}

// A letter's name is the character with its code, F-keys start at 112 so their number is code -
// 111, and digit keys are numbered code - 48.
TEST(Key, RangesFollowTheirRule) {
    for (int32_t code = 65; code <= 90; ++code) {
        EXPECT_EQ(Key::name(code), std::string(1, static_cast<char>(code)));
    }
    for (int32_t code = 112; code <= 135; ++code) {
        EXPECT_EQ(Key::name(code), numbered("F", code - 111));
    }
    for (int32_t code = 48; code <= 57; ++code) {
        EXPECT_EQ(Key::name(code), numbered("NUMBER_", code - 48));
    }
}

// Each code is checked against both the lookup and the table, and both must agree that it has no
// name.
TEST(Key, UnnamedCodesGiveNull) {
    for (int32_t code : {10, 41, 136, 500, -1, 5, 257}) {
        EXPECT_EQ(Key::name(code), std::nullopt) << code;
        EXPECT_EQ(Key::KeyNames.count(code), 0u);
    }
}

} // namespace
