/*
 * Names the key bound to START on controller 0 in UTF-16, falling back to UNBOUND when no key is
 * bound or the key has no name.
 */
#include "src/Prompt.h"

#include "morv/MORV.h"
#include "morv/input/Key.h"
#include "morv/input/Keyboard.h"
#include "morv/tools/Utf16.h"

std::u16string Prompt::startKey(const morv::MORV& console) {
    const std::optional<int32_t> code =
        console.keyboard->whichKey(0, morv::input::ControllerButton::START);
    if (!code) {
        return UNBOUND;
    }
    const std::optional<std::string> name = morv::input::Key::name(*code);
    return name ? morv::tools::toUtf16(*name) : std::u16string(UNBOUND);
}
