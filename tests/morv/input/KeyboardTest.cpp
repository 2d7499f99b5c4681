/*
 * Tests the Keyboard owned by a TestConsole. It keeps keyMap, from controller index and button to
 * key code, and ctrlMap, with one binding per bound key, and the two must mirror each other. map
 * moves a key to a new binding and takes the old key from that button. keyDown and keyUp emit a
 * KeyboardEvent to the keyboard's listeners before pressing or releasing the bound controller
 * button. Unbound keys and text input only emit.
 */
#include "morv/input/Keyboard.h"

#include "morv/MORV.h"
#include "morv/input/Controller.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::input::ControllerButton;
using morv::input::ControllerEvent;
using morv::input::Keyboard;
using morv::input::KeyboardEvent;
using B = ControllerButton;
using Binding = Keyboard::Binding;

// A key of nullopt means the button must have no key.
struct Row {
    int32_t index;
    B button;
    std::optional<int32_t> key;
};

// Both directions of the table agree with each other and with `rows`, and no
// other binding exists.
void expectTable(const Keyboard& kb, const std::vector<Row>& rows) {
    // Comparing the number of bound rows with the size of ctrlMap and with the total entries of
    // keyMap catches bindings that exist in the maps but not in rows.
    size_t bound = 0;
    for (const Row& r : rows) {
        EXPECT_EQ(kb.whichKey(r.index, r.button), r.key)
            << "controller " << r.index << " " << name(r.button);
        if (r.key) {
            ++bound;
            EXPECT_EQ(kb.whichMap(*r.key), (Binding{r.index, r.button})) << *r.key;
        }
    }
    EXPECT_EQ(kb.ctrlMap().size(), bound);
    size_t keyed = 0;
    for (const auto& [index, buttons] : kb.keyMap()) {
        keyed += buttons.size();
        for (const auto& [button, key] : buttons) {
            EXPECT_EQ(kb.whichMap(key), (Binding{index, button}));
        }
    }
    EXPECT_EQ(keyed, bound);
}

// Controllers 0 and 1 have a key on all ten buttons and controllers 2 and 3 have none. Row order
// matters because tests edit rows by position: 4 is A of 0, 9 is START of 0 and 19 is START of 1.
const std::vector<Row> DEFAULTS = {
    {0, B::LEFT, 65}, {0, B::RIGTH, 68}, {0, B::UP, 87}, {0, B::DOWN, 83},    {0, B::A, 74},
    {0, B::B, 75},    {0, B::X, 85},     {0, B::Y, 73},  {0, B::SELECT, 27},  {0, B::START, 32},
    {1, B::LEFT, 37}, {1, B::RIGTH, 39}, {1, B::UP, 38}, {1, B::DOWN, 40},    {1, B::A, 97},
    {1, B::B, 98},    {1, B::X, 100},    {1, B::Y, 101}, {1, B::SELECT, 528}, {1, B::START, 13},
};

// kb refers into the console, so it must be declared after console to be initialised after it.
class KeyboardTest : public ::testing::Test {
protected:
    test::TestConsole console;
    Keyboard& kb = *console->keyboard;
};

// whichKey without an index asks controller 0, and an index with no controller gives nullopt
// instead of raising as map does.
TEST_F(KeyboardTest, DefaultBindings) {
    expectTable(kb, DEFAULTS);
    EXPECT_EQ(kb.keyMap().size(), 4u); // a button map for every controller
    EXPECT_EQ(kb.whichKey(B::START), 32);
    EXPECT_EQ(kb.whichKey(1, B::START), 13);
    EXPECT_EQ(kb.whichMap(74), (Binding{0, B::A}));
    EXPECT_EQ(kb.whichKey(2, B::A), std::nullopt);
    EXPECT_EQ(kb.whichKey(3, B::START), std::nullopt);
    EXPECT_EQ(kb.whichKey(7, B::A), std::nullopt); // no such controller: no key
    EXPECT_EQ(kb.whichMap(66), std::nullopt);
}

// map binds to controller 0 when given no index and returns the keyboard, so calls chain; mapping
// a key to the button it already drives leaves the table unchanged.
TEST_F(KeyboardTest, RebindingSequenceOfTheGame) {
    // W, A, S, D bound again to what they drive, then Space and Enter.
    kb.map(87, B::UP).map(65, B::LEFT).map(83, B::DOWN).map(68, B::RIGTH);
    expectTable(kb, DEFAULTS);
    kb.map(32, B::A);
    std::vector<Row> rows = DEFAULTS;
    rows[4].key = 32;           // A of 0: Space; J drives nothing
    rows[9].key = std::nullopt; // START of 0 lost its key
    expectTable(kb, rows);
    EXPECT_EQ(kb.whichMap(74), std::nullopt);
    kb.map(13, B::START);
    rows[9].key = 13;            // START of 0: Enter
    rows[19].key = std::nullopt; // taken from START of 1
    expectTable(kb, rows);
}

// Moving Space to A of 1 unbinds A of 0 and frees code 97, which A of 1 held before.
TEST_F(KeyboardTest, KeyMovesBetweenControllers) {
    kb.map(32, B::A); // Space on A of 0, NUMPAD_1 still on A of 1
    kb.map(32, B::A, 1);
    EXPECT_EQ(kb.whichMap(97), std::nullopt);
    EXPECT_EQ(kb.whichKey(0, B::A), std::nullopt);
    EXPECT_EQ(kb.whichKey(1, B::A), 32);
    EXPECT_EQ(kb.whichMap(32), (Binding{1, B::A}));
}

// Only indices 0 to 3 exist, and a failed map leaves both maps as they were.
TEST_F(KeyboardTest, MapToAMissingControllerRaisesAndChangesNothing) {
    for (int32_t index : {4, -1, 100}) {
        try {
            kb.map(32, B::A, index);
            FAIL() << index;
        } catch (const morv::Error& e) {
            EXPECT_EQ(std::string(e.what()), "No controller with index " + std::to_string(index));
        }
        expectTable(kb, DEFAULTS);
    }
}

// The keyboard's listeners first, then the bound controller's.
TEST_F(KeyboardTest, OneKeyPressInOrder) {
    // The keyboard marks the key before its listeners run, and START changes only after them: on
    // keyDown the listener sees the key down and START free, and on keyUp it sees the key up and
    // START still pressed. KEY_DOWN has ordinal 0 and KEY_UP has 2.
    std::vector<std::string> log;
    kb.listen([&](const KeyboardEvent& e) {
        log.push_back("kb" + std::to_string(e.ordinal()) + ":" + std::to_string(e.code) +
                      (kb.isDown(32) ? " down" : " up") +
                      (console->ctrl(0)->start() ? " pressed" : " free"));
    });
    console->ctrl(0)->listen([&](const ControllerEvent& e) {
        log.push_back("ctrl" + std::to_string(e.ordinal()) + ":" + std::string(name(e.button)));
    });
    kb.keyDown(32);
    kb.keyUp(32);
    EXPECT_EQ(log, (std::vector<std::string>{"kb0:32 down free", "ctrl0:START", "kb2:32 up pressed",
                                             "ctrl1:START"}));
}

// Each repeated keyDown emits and presses again, and the repeated events compare equal.
TEST_F(KeyboardTest, RepeatsPressAgain) {
    int downs = 0;
    console->ctrl(0)->listen(
        [&](const ControllerEvent& e) { downs += e.kind == ControllerEvent::Kind::BUTTON_DOWN; });
    std::vector<KeyboardEvent> events;
    kb.listen([&](const KeyboardEvent& e) { events.push_back(e); });
    kb.keyDown(74);
    kb.keyDown(74);
    kb.keyDown(74);
    EXPECT_EQ(downs, 3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], events[1]); // equal values, nothing merged
}

// Releasing the key clears A although the pad pressed it too, since the controller keeps a single
// flag.
TEST_F(KeyboardTest, FirstSourceReleasesTheButton) {
    morv::input::Controller& c = *console->ctrl(0);
    kb.keyDown(74); // J: A of controller 0
    c.press(B::A);  // a game pad holds it too
    kb.keyUp(74);
    EXPECT_FALSE(c.a());
}

// The keyboard's listeners run before the bound button is looked up, so a rebinding made in a
// listener applies to the same press.
TEST_F(KeyboardTest, ListenerRebindingChangesWhatThisKeyDownPresses) {
    kb.listen([&](const KeyboardEvent& e) {
        if (e.kind == KeyboardEvent::Kind::KEY_DOWN) {
            kb.map(e.code, B::X, 1);
        }
    });
    kb.keyDown(74);
    EXPECT_TRUE(console->ctrl(1)->x());
    EXPECT_FALSE(console->ctrl(0)->a());
}

// Enter is START of 1, so a keyUp with no keyDown before it still sends a release to controller 1.
TEST_F(KeyboardTest, KeyUpOfAKeyNeverPressedStillReleases) {
    int ups = 0;
    console->ctrl(1)->listen([&](const ControllerEvent&) { ++ups; });
    kb.keyUp(13);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(kb.isDown(13));
}

// With keyboardMap off, the keyboard still emits and tracks key state but neither presses nor
// releases that controller's buttons, so A stays held from before.
TEST_F(KeyboardTest, ControllerWithoutKeyboardMapIsLeftAlone) {
    morv::input::Controller& c = *console->ctrl(0);
    kb.keyDown(74);
    c.keyboardMap = false;
    int kbEvents = 0;
    kb.listen([&](const KeyboardEvent&) { ++kbEvents; });
    kb.keyUp(74);
    EXPECT_TRUE(c.a()); // held until another source lets go
    kb.keyDown(75);
    EXPECT_FALSE(c.b());
    EXPECT_EQ(kbEvents, 2);
    EXPECT_TRUE(kb.isDown(75));
}

// Code 66 has no binding, so it is only marked down; input emits one INPUT event with ordinal 1,
// and no controller event results.
TEST_F(KeyboardTest, UnboundKeysAndTextOnlyReport) {
    std::vector<KeyboardEvent> events;
    kb.listen([&](const KeyboardEvent& e) { events.push_back(e); });
    int controllerEvents = 0;
    for (int32_t i = 0; i < 4; ++i) {
        console->ctrl(i)->listen([&](const ControllerEvent&) { ++controllerEvents; });
    }
    kb.keyDown(66);
    kb.input("ab");
    EXPECT_FALSE(kb.isDown(67));
    EXPECT_TRUE(kb.isDown(66));
    EXPECT_EQ(controllerEvents, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], KeyboardEvent::INPUT("ab"));
    EXPECT_EQ(events[1].ordinal(), 1);
}

} // namespace
