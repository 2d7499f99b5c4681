// The input script of the whole-program tests (tests/support/InputScript.h).

#include "tests/support/InputScript.h"

#include "tests/support/HeadlessApp.h"

#include "kit/Event.h"
#include "kit/GameInput.h"
#include "kit/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::InputScript;
using test::InputScriptError;
using test::InputStep;

// Builds the expected keyboard step field by field and leaves the device at its default, so the
// equality check below also shows that parsed keyboard lines keep that default device.
InputStep key(int frame, int code, bool down) {
    InputStep step;
    step.frame = frame;
    step.keyCode = code;
    step.down = down;
    return step;
}

// Keeps the pad control as its name (such as "BUTTON_6") rather than an index, so the comparison
// checks that the parser stores the control exactly as written.
InputStep pad(int frame, const char* control, bool down) {
    InputStep step;
    step.frame = frame;
    step.device = InputStep::Device::PAD;
    step.control = control;
    step.down = down;
    return step;
}

TEST(InputScript, ReadsKeysByTheirNamesAndPadButtons) {
    // The text mixes a comment line, a blank line, leading spaces, a tab, runs of spaces, a
    // trailing comment and a CRLF ending, and its last line has no newline; none of these may
    // change the steps. Frames 64 and 90 each carry two steps, so equal frames are allowed and
    // keep their written order.
    const InputScript script = InputScript::parse("# the menu\n"
                                                  "60 key ENTER down\n"
                                                  "\n"
                                                  "  64\tkey ENTER   up   # released\r\n"
                                                  "64 key W down\n"
                                                  "90 key NUMPAD_1 down\n"
                                                  "90 key SPACE up\n"
                                                  "300 pad BUTTON_6 down\n"
                                                  "301 pad BUTTON_20 up");
    // A one-letter key name maps to its character code ('W'). NUMPAD_1 is expected one above
    // NUMPAD_0.
    EXPECT_EQ(script.steps(), (std::vector<InputStep>{
                                  key(60, kit::Keyboard::ENTER, true),
                                  key(64, kit::Keyboard::ENTER, false),
                                  key(64, 'W', true),
                                  key(90, kit::Keyboard::NUMPAD_0 + 1, true),
                                  key(90, kit::Keyboard::SPACE, false),
                                  pad(300, "BUTTON_6", true),
                                  pad(301, "BUTTON_20", false),
                              }));
    // usesPad turns true once any pad step appears. A script with keys only reports false.
    EXPECT_TRUE(script.usesPad());
    EXPECT_EQ(script.lastFrame(), 301);
    EXPECT_FALSE(InputScript::parse("1 key W down").usesPad());
    // A script with no steps reports -1 as its last frame, one below the smallest valid frame, 0.
    EXPECT_EQ(InputScript::parse("# nothing\n\n").lastFrame(), -1);
}

TEST(InputScript, NamesTheLineAndWhatIsWrongWithIt) {
    const std::string form =
        "expected \"FRAME key NAME down|up\" or \"FRAME pad BUTTON_n down|up\"";
    struct Case {
        const char* text;
        std::string error;
    };
    for (const Case& c : {
             Case{"10 key W", "line 1: " + form},
             Case{"10 key W down now", "line 1: " + form},
             Case{"1 key W down\n\nkey W up", "line 3: " + form},
             Case{"-1 key W down",
                  "line 1: the frame \"-1\" is not a whole number from 0 to 2147483647"},
             Case{"2147483648 key W down",
                  "line 1: the frame \"2147483648\" is not a whole number from 0 to 2147483647"},
             Case{"1e3 key W down",
                  "line 1: the frame \"1e3\" is not a whole number from 0 to 2147483647"},
             Case{"40 key W down\n12 key W up", "line 2: frame 12 comes after frame 40"},
             Case{"1 key ENTR down",
                  "line 1: unknown key \"ENTR\" (keys are named as ENTER, SPACE, W, UP)"},
             Case{"1 key enter down",
                  "line 1: unknown key \"enter\" (keys are named as ENTER, SPACE, W, UP)"},
             Case{"1 key MOUSE_LEFT down",
                  "line 1: \"MOUSE_LEFT\" is no key the keyboard delivers"},
             Case{"1 key LSHIFT down", "line 1: \"LSHIFT\" is no key the keyboard delivers"},
             Case{"1 pad BUTTON_21 down",
                  "line 1: unknown pad control \"BUTTON_21\" (BUTTON_0 to BUTTON_20)"},
             Case{"1 pad AXIS_0 down",
                  "line 1: unknown pad control \"AXIS_0\" (BUTTON_0 to BUTTON_20)"},
             Case{"1 pad BUTTON_ down",
                  "line 1: unknown pad control \"BUTTON_\" (BUTTON_0 to BUTTON_20)"},
             Case{"1 mouse LEFT down", "line 1: unknown device \"mouse\" (key or pad)"},
             Case{"1 key W pressed", "line 1: unknown action \"pressed\" (down or up)"},
         }) {
        try {
            InputScript::parse(c.text);
            // This line runs only when parse returns normally. ADD_FAILURE records the failure
            // without stopping the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "input script " + c.error) << c.text;
        }
    }
    // Building a script directly from steps applies the same ordering rule as parsing: frame 4
    // after frame 5 throws.
    EXPECT_THROW(InputScript({key(5, 'W', true), key(4, 'W', false)}), InputScriptError);
}

// Each step reaches the stage just before its frame, through the backend's
// keyboard and its pad.
TEST(InputPlayer, DeliversEachStepBeforeItsFrame) {
    test::HeadlessApp headless;
    kit::Stage& stage = headless.stage();
    std::vector<std::string> events;
    // Each event type gets its own listener, and the listener captures type by value, so each
    // recorded line carries the name of its own event.
    for (const char* type : {kit::KeyboardEvent::KEY_DOWN, kit::KeyboardEvent::KEY_UP}) {
        stage.addEventListener<kit::KeyboardEvent>(type, [&, type](const kit::KeyboardEvent& e) {
            events.push_back(std::string(type) + " " + std::to_string(e.keyCode()));
        });
    }
    stage.addEventListener(kit::Event::ENTER_FRAME, [&](const kit::Event&) {
        // The expected list shows that framesRun() during ENTER_FRAME equals the index of the
        // frame being run, starting at 0.
        events.push_back("frame " + std::to_string(headless.backend.framesRun()));
    });
    auto input = kit::GameInput::create();
    input->addEventListener<kit::GameInputEvent>(
        kit::GameInputEvent::DEVICE_ADDED, [&](const kit::GameInputEvent& e) {
            // The expected events show that the control at NUM_AXES + 6 reports the id BUTTON_6,
            // the button the script presses.
            auto control = e.device()->getControlAt(kit::GameInputDevice::NUM_AXES + 6);
            // The listener captures this raw pointer instead of control, so the control's own
            // listener does not keep a copy of its shared pointer.
            auto* seen = control.get();
            control->addEventListener(kit::Event::CHANGE, [&, seen](const kit::Event&) {
                events.push_back(seen->id() + " " +
                                 std::to_string(static_cast<int>(seen->value())));
            });
            e.device()->setEnabled(true);
        });

    test::InputPlayer player(headless.backend, InputScript::parse("0 key W down\n"
                                                                  "2 key W up\n"
                                                                  "2 key SPACE down\n"
                                                                  "3 pad BUTTON_6 down\n"
                                                                  "4 pad BUTTON_6 up\n"));
    int after = 0;
    // Five frames run, 0 to 4, and the callback runs once after each. The steps for frame N are
    // delivered before that frame's ENTER_FRAME.
    player.runFrames(5, [&] { ++after; });
    EXPECT_EQ(after, 5);
    EXPECT_TRUE(player.finished());
    // 87 is W and 32 is SPACE. The key-up and key-down for frame 2 arrive in script order. The pad
    // button reports 1 when held and 0 when released.
    EXPECT_EQ(events, (std::vector<std::string>{"keyDown 87", "frame 0", "frame 1", "keyUp 87",
                                                "keyDown 32", "frame 2", "BUTTON_6 1", "frame 3",
                                                "BUTTON_6 0", "frame 4"}));
}

} // namespace
