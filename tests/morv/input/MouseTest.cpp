/*
 * Checks the console mouse: moveTo wraps the pointer into the 256 by 240 screen, while push and
 * release leave the pointer where it is and send listeners their own coordinates unwrapped. Press
 * state is a single flag, and a release is reported even with no press before it.
 */
#include "morv/input/Mouse.h"

#include "morv/Error.h"
#include "morv/MORV.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using morv::input::MouseButton;
using morv::input::MouseEvent;

TEST(Mouse, WrapTable) {
    test::TestConsole console;
    morv::input::Mouse& mouse = *console->mouse;
    struct Case {
        int32_t x, y, wantX, wantY;
    };
    // Wrapping is modulo 256 and 240 into the non-negative range: 600 gives 88, 500 gives 20, -257
    // gives 255, and at the int32 extremes INT32_MIN gives 0 and INT32_MAX gives 127.
    const Case cases[] = {
        {-1, -1, 255, 239},     {256, 240, 0, 0},
        {10, 20, 10, 20},       {-256, -240, 0, 0},
        {-257, -241, 255, 239}, {600, 500, 88, 20},
        {255, 239, 255, 239},   {INT32_MIN, INT32_MAX, 0, 127},
    };
    for (const Case& c : cases) {
        mouse.moveTo(c.x, c.y);
        EXPECT_EQ(mouse.x(), c.wantX) << c.x;
        EXPECT_EQ(mouse.y(), c.wantY) << c.y;
    }
}

TEST(Mouse, PressesCarryTheirPositionUnwrapped) {
    test::TestConsole console;
    morv::input::Mouse& mouse = *console->mouse;
    std::vector<MouseEvent> events;
    mouse.listen([&](const MouseEvent& e) { events.push_back(e); });
    mouse.moveTo(5, 6);
    EXPECT_TRUE(events.empty()); // moving sends nothing
    mouse.push(MouseButton::LEFT, 300, -5);
    mouse.push(MouseButton::RIGHT, 1, 2);
    mouse.release(MouseButton::RIGHT, 1, 2);
    // LEFT was pushed and never released, yet releasing RIGHT clears the flag.
    EXPECT_FALSE(mouse.isDown()); // one flag for all buttons
    EXPECT_EQ(mouse.x(), 5);
    EXPECT_EQ(mouse.y(), 6);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], MouseEvent::DOWN(MouseButton::LEFT, 300, -5));
    EXPECT_EQ(events[2], MouseEvent::UP(MouseButton::RIGHT, 1, 2));
    EXPECT_EQ(events[2].ordinal(), 1);
}

TEST(Mouse, ReleaseWithoutPushStillReports) {
    test::TestConsole console;
    int ups = 0;
    console->mouse->listen([&](const MouseEvent&) { ++ups; });
    console->mouse->release(MouseButton::MIDDLE, 0, 0);
    EXPECT_FALSE(console->mouse->isDown());
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(console->mouse->cursorVisible());
    // The setter returns false here, the new value rather than the previous true.
    EXPECT_FALSE(console->mouse->set_cursorVisible(false));
    EXPECT_FALSE(console->mouse->cursorVisible());
}

} // namespace
