#pragma once

// Prompt: the key the screens' prompts name, the one bound to button START
// of controller 0 ("ENTER" with the game's bindings), looked up anew at every
// call. Without a key on START (or with one the key table does not name) the
// prompt names the button itself, which a game pad's start control presses,
// rather than a key that does nothing.

#include <string>

namespace morv {
class MORV;
}

class Prompt {
public:
    static constexpr const char16_t* UNBOUND = u"START";

    static std::u16string startKey(const morv::MORV& console);
};
