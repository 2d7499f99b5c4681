#include "src/Prompt.h"

#include "morv/MORV.h"
#include "morv/input/Keyboard.h"
#include "tests/src/GameTestConsole.h"
#include "tests/support/CleanState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using morv::input::ControllerButton;

class PromptTest : public test::CleanState {};

// The key on START of controller 0, looked up at the call. A START without a
// key, or on a code without a name, is named by the button itself.
TEST_F(PromptTest, NamesTheKeyOnStart) {
    struct Case {
        const char* what;
        std::function<void(morv::input::Keyboard&)> rebind;
        std::u16string name;
    };
    const std::vector<Case> cases = {
        {"the game's keys", [](morv::input::Keyboard&) {}, u"ENTER"},
        {"Space on START", [](morv::input::Keyboard& k) { k.map(32, ControllerButton::START); },
         u"SPACE"},
        {"Enter moved to A", [](morv::input::Keyboard& k) { k.map(13, ControllerButton::A); },
         u"START"},
        {"a code without a name",
         [](morv::input::Keyboard& k) { k.map(999, ControllerButton::START); }, u"START"},
        {"a key on START of controller 1 only",
         [](morv::input::Keyboard& k) {
             k.map(13, ControllerButton::A);
             k.map(32, ControllerButton::START, 1);
         },
         u"START"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::GameTestConsole console;
        c.rebind(*console->keyboard);
        EXPECT_EQ(Prompt::startKey(*console), c.name);
    }
}

} // namespace
