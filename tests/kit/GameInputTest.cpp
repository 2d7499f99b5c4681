/*
 * Tests GameInput against a headless backend that can add and remove pads, set control values and
 * run frames. It covers when devices are announced, the fixed order and names of a pad's controls,
 * and when controls send change events.
 */
#include "kit/GameInput.h"

#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::Event;
using kit::GameInput;
using kit::GameInputEvent;

// A pad connected before create() is announced the same way as a later one. Nothing arrives until
// a frame runs. After the second frame the order is Early, then Late, then Early's removal.
// numDevices and getDeviceAt reflect the removal, with nullptr past the end.
TEST(GameInput, AnnouncesPadsConnectedBeforeAndAfterAtTheNextTurn) {
    test::HeadlessApp headless;
    const auto early = headless.backend.addPad("Early");
    const auto input = GameInput::create();
    std::vector<std::string> announced;
    input->addEventListener<GameInputEvent>(
        GameInputEvent::DEVICE_ADDED,
        [&](const GameInputEvent& e) { announced.push_back(e.device()->name()); });
    input->addEventListener<GameInputEvent>(
        GameInputEvent::DEVICE_REMOVED,
        [&](const GameInputEvent& e) { announced.push_back("removed " + e.device()->name()); });
    EXPECT_TRUE(announced.empty());
    headless.backend.runFrames(1);
    const auto late = headless.backend.addPad("Late");
    headless.backend.removePad(early);
    headless.backend.runFrames(1);
    EXPECT_EQ(announced, (std::vector<std::string>{"Early", "Late", "removed Early"}));
    EXPECT_EQ(GameInput::numDevices(), 1);
    EXPECT_EQ(GameInput::getDeviceAt(0), late);
    EXPECT_EQ(GameInput::getDeviceAt(1), nullptr);
}

// 27 controls: six axes AXIS_0 to AXIS_5 at indices 0 to 5, then 21 buttons BUTTON_0 to BUTTON_20
// at 6 to 26. Index 27 gives nullptr. axis(4) has a minimum of 0 where axis(0) has -1.
TEST(GameInput, ControlsAreAxesThenButtonsNumberedAsSdlDoes) {
    test::HeadlessApp headless;
    const auto pad = headless.backend.addPad();
    ASSERT_EQ(pad->numControls(), 27);
    EXPECT_EQ(pad->getControlAt(0)->id(), "AXIS_0");
    EXPECT_EQ(pad->getControlAt(5)->id(), "AXIS_5");
    EXPECT_EQ(pad->getControlAt(6)->id(), "BUTTON_0");
    EXPECT_EQ(pad->getControlAt(26)->id(), "BUTTON_20");
    EXPECT_EQ(pad->getControlAt(27), nullptr);
    EXPECT_EQ(pad->button(14)->id(), "BUTTON_14");
    EXPECT_EQ(pad->axis(4)->minValue(), 0);
    EXPECT_EQ(pad->axis(0)->minValue(), -1);
}

// BUTTON_0 changes before setEnabled(true) and produces nothing. Setting BUTTON_6 to 1 twice sends
// two events, because an unchanged value still reports. std::to_string(-0.5) is "-0.500000", which
// is cut to "-0.". After removePad no more events arrive, and an unknown control id throws
// kit::Error.
TEST(GameInput, ControlsReportChangesWhileTheirDeviceIsEnabled) {
    test::HeadlessApp headless;
    const auto pad = headless.backend.addPad();
    std::vector<std::string> changes;
    for (int i = 0; i < pad->numControls(); ++i) {
        kit::GameInputControl* control = pad->getControlAt(i).get();
        control->addEventListener(Event::CHANGE, [&changes, control](const Event&) {
            changes.push_back(control->id() + "=" + std::to_string(control->value()).substr(0, 3));
        });
    }
    headless.backend.setControl(*pad, "BUTTON_0", 1);
    pad->setEnabled(true);
    headless.backend.setControl(*pad, "BUTTON_6", 1);
    headless.backend.setControl(*pad, "BUTTON_6", 1);
    headless.backend.setControl(*pad, "AXIS_1", -0.5);
    headless.backend.setControl(*pad, "BUTTON_6", 0);
    EXPECT_EQ(changes, (std::vector<std::string>{"BUTTON_6=1.0", "BUTTON_6=1.0", "AXIS_1=-0.",
                                                 "BUTTON_6=0.0"}));
    headless.backend.removePad(pad);
    headless.backend.setControl(*pad, "BUTTON_6", 1);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_THROW(headless.backend.setControl(*pad, "BUTTON_99", 1), kit::Error);
}

} // namespace
