#pragma once

// Key: the names of the platform's key codes (126 entries), for screens that
// tell the player which key to press. Besides the keys it names the mouse
// buttons, the two location codes and the sided modifiers built from them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace morv::input {

struct Key {
    static const std::map<int32_t, std::string> KeyNames;

    // The name of a code, or null for a code without one.
    static std::optional<std::string> name(int32_t code);
};

} // namespace morv::input
