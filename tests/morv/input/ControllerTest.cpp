/*
 * Tests Controller, which holds a pressed flag per button, derives an axis from the direction
 * buttons and emits a ControllerEvent to its listeners on every press and release. The flag is not
 * a count, so repeated presses and several input sources all act on the same flag.
 */
#include "morv/input/Controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::input::Controller;
using morv::input::ControllerButton;
using morv::input::ControllerEvent;
using B = ControllerButton;

// The listener captures this, so a Log must stay where it was built for as long as its controller
// can emit.
struct Log {
    std::vector<ControllerEvent> events;
    explicit Log(Controller& c) {
        c.listen([this](const ControllerEvent& e) { events.push_back(e); });
    }
};

// keyboardMap starts true, and every button and both axis components start at rest.
TEST(Controller, NewControllerHoldsNothing) {
    Controller c(2);
    EXPECT_EQ(c.index(), 2);
    EXPECT_TRUE(c.keyboardMap);
    for (B button : morv::input::CONTROLLER_BUTTONS) {
        EXPECT_FALSE(c.btn(button)) << name(button);
    }
    EXPECT_FALSE(c.up() || c.down() || c.left() || c.rigth() || c.a() || c.b() || c.x() || c.y() ||
                 c.select() || c.start());
    EXPECT_EQ(c.axis().x, 0);
    EXPECT_EQ(c.axis().y, 0);
}

// Two presses and one release leave A up, and the release of a button that was never pressed is
// still emitted; BUTTON_DOWN has ordinal 0 and BUTTON_UP ordinal 1.
TEST(Controller, EveryPressAndReleaseEmitsWithoutCounting) {
    Controller c(1);
    Log log(c);
    c.press(B::A);
    c.press(B::A);
    c.release(B::A);
    c.release(B::START); // never pressed: still announced
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events[0], ControllerEvent::BUTTON_DOWN(&c, B::A));
    EXPECT_EQ(log.events[1], ControllerEvent::BUTTON_DOWN(&c, B::A));
    EXPECT_EQ(log.events[2], ControllerEvent::BUTTON_UP(&c, B::A));
    EXPECT_EQ(log.events[3], ControllerEvent::BUTTON_UP(&c, B::START));
    EXPECT_EQ(log.events[0].ordinal(), 0);
    EXPECT_EQ(log.events[2].ordinal(), 1);
    EXPECT_FALSE(c.a());
    EXPECT_FALSE(c.start());
}

// The flag changes before the listeners run, so they see true on a press and false on a release.
TEST(Controller, ListenersSeeTheButtonAlreadyChanged) {
    Controller c(0);
    std::vector<bool> seen;
    c.listen([&](const ControllerEvent& e) { seen.push_back(e.controller->btn(e.button)); });
    c.press(B::B);
    c.release(B::B);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Controller, FirstReleaseOfTwoSourcesReleases) {
    Controller c(0);
    c.press(B::A); // a key
    c.press(B::A); // a game pad
    c.release(B::A);
    EXPECT_FALSE(c.a());
}

// Opposite directions cancel to 0; up is -1 and down +1 on y, left is -1 and right +1 on x.
TEST(Controller, AxisTable) {
    struct Case {
        std::vector<B> held;
        double x, y;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{B::LEFT, B::RIGTH}, 0, 0},
        {{B::UP}, 0, -1},
        {{B::RIGTH, B::DOWN}, 1, 1},
        {{B::LEFT, B::UP}, -1, -1},
        {{B::UP, B::DOWN, B::LEFT}, -1, 0},
    };
    for (const Case& k : cases) {
        Controller c(0);
        for (B b : k.held) {
            c.press(b);
        }
        EXPECT_EQ(c.axis().x, k.x);
        EXPECT_EQ(c.axis().y, k.y);
    }
}

// Events also compare the controller pointer, not only the kind and the button.
TEST(Controller, EventsOfTwoControllersDifferOnlyInTheController) {
    Controller c0(0), c1(1);
    const ControllerEvent e0 = ControllerEvent::BUTTON_DOWN(&c0, B::X);
    const ControllerEvent e1 = ControllerEvent::BUTTON_DOWN(&c1, B::X);
    EXPECT_NE(e0, e1);
    EXPECT_EQ(e0.kind, e1.kind);
    EXPECT_EQ(e0.button, e1.button);
    EXPECT_EQ(e1.controller->index(), 1);
}

// Ordinals follow declaration order, and name gives the enumerator's spelling as it stands.
TEST(ControllerButton, OrderAndSpelling) {
    EXPECT_EQ(ordinal(B::UP), 0);
    EXPECT_EQ(ordinal(B::RIGTH), 3);
    EXPECT_EQ(name(B::RIGTH), "RIGTH");
    EXPECT_EQ(ordinal(B::START), 9);
}

} // namespace
