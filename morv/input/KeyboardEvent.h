#pragma once

// What the keyboard sends its listeners: a key going down (repeats included),
// typed text, a key going up. Each event is a new value with its arguments.

#include <cstdint>
#include <string>

namespace morv::input {

struct KeyboardEvent {
    enum class Kind : int32_t { KEY_DOWN, INPUT, KEY_UP };

    static KeyboardEvent KEY_DOWN(int32_t code) { return {Kind::KEY_DOWN, code, {}}; }
    static KeyboardEvent INPUT(std::string text) { return {Kind::INPUT, 0, std::move(text)}; }
    static KeyboardEvent KEY_UP(int32_t code) { return {Kind::KEY_UP, code, {}}; }

    int32_t ordinal() const { return static_cast<int32_t>(kind); }
    bool operator==(const KeyboardEvent&) const = default;

    Kind kind = Kind::KEY_DOWN;
    int32_t code = 0; // KEY_DOWN and KEY_UP
    std::string text; // INPUT
};

} // namespace morv::input
