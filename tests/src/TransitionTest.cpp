#include "src/Transition.h"

#include "morv/MORV.h"
#include "morv/input/Controller.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morv::input::ControllerButton;

constexpr double FPS60 = 1.0 / 60;

// A stand-in screen: covers the picture in its colour and leaves the scroll
// it was given in the frame buffer, as a level's drawing does; counts what
// the console and the transition do to it.
class Screen : public morv::State {
public:
    Screen(morv::MORV& console, int32_t colour, int32_t leftScrollX = 0, int32_t leftScrollY = 0)
        : State(console), colour(colour), leftScrollX(leftScrollX), leftScrollY(leftScrollY) {
        enter = [this] { ++enters; };
        controllerEvent = [this](const morv::input::ControllerEvent&) { ++buttons; };
    }

    void update(double dt) override {
        clock += dt;
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }

    void render(morv::FrameBuffer& frameBuffer) override {
        frameBuffer.fill(colour);
        frameBuffer.scrollX = leftScrollX;
        frameBuffer.scrollY = leftScrollY;
        renderedInto = &frameBuffer;
    }

    int32_t colour;
    int32_t leftScrollX;
    int32_t leftScrollY;
    double clock = 0;
    int32_t updates = 0;
    int32_t enters = 0;
    int32_t buttons = 0;
    morv::FrameBuffer* renderedInto = nullptr;
    std::function<void()> onUpdate;
};

// One frame the console drew while a transition was current, as it left the
// frame buffer.
struct Shot {
    TransitionState phase;
    double r;
    int32_t scrollX;
    int32_t scrollY;
    std::vector<uint8_t> pixels;

    int32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * 256 + x)]; }
    bool blank() const {
        for (uint8_t p : pixels) {
            if (p != 1) {
                return false;
            }
        }
        return true;
    }
};

// Empty when the picture is `colour` inside a disc of radius trunc(r) about
// (128, 120) and colour 1 outside it, else the first pixel that is not. Along
// the centre row and column the hole's extent is exact; elsewhere a pixel
// within one of the rim may be either.
std::string holeMismatch(const Shot& shot, int32_t colour) {
    const auto rr = static_cast<int32_t>(shot.r);
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 256; ++x) {
            const int32_t dx = x - 128;
            const int32_t dy = y - 120;
            const int32_t d2 = dx * dx + dy * dy;
            int32_t want = -1; // either
            if (rr == 0 || d2 >= (rr + 1) * (rr + 1)) {
                want = 1;
            } else if (d2 <= (rr - 1) * (rr - 1)) {
                want = colour;
            }
            if ((dx == 0 || dy == 0) && rr > 0) {
                want = std::abs(dx) + std::abs(dy) <= rr ? colour : 1;
            }
            const int32_t got = shot.at(x, y);
            if (want != -1 ? got != want : got != 1 && got != colour) {
                std::ostringstream out;
                out << "(" << x << ", " << y << ") is " << got << " under radius " << rr;
                return out.str();
            }
        }
    }
    return "";
}

class TransitionTest : public ::testing::Test {
protected:
    TransitionTest() {
        console->renderHooks.after.push_back([this](morv::MORV& m, morv::FrameBuffer& fb) {
            if (auto* current = dynamic_cast<Transition*>(m.state().get())) {
                shots.push_back({current->state, current->r, fb.scrollX, fb.scrollY,
                                 std::vector<uint8_t>(fb.data().begin(), fb.data().end())});
            }
        });
    }

    std::shared_ptr<Screen> screen(int32_t colour, int32_t leftScrollX = 0,
                                   int32_t leftScrollY = 0) {
        return std::make_shared<Screen>(*console, colour, leftScrollX, leftScrollY);
    }

    // Frames of dt until a screen other than the transition is current (or a
    // bound far beyond any transition is reached).
    void runOut(const Transition* transition, double dt, const std::function<void()>& each = {}) {
        for (int32_t i = 0; i < 10000 && console->state().get() == transition; ++i) {
            if (each) {
                each();
            }
            console.bios->frame(dt);
        }
    }

    void run(const std::shared_ptr<Transition>& transition, double dt,
             const std::function<void()>& each = {}) {
        console->setState(transition);
        runOut(transition.get(), dt, each);
    }

    test::TestConsole console;
    std::vector<Shot> shots;
};

TEST_F(TransitionTest, StartsClosingFromTheHalfDiagonal) {
    auto from = screen(3);
    auto to = screen(4);
    const Transition transition(*console, from, to);
    EXPECT_EQ(transition.from, from);
    EXPECT_EQ(transition.to, to);
    EXPECT_EQ(transition.state, TransitionState::OUT);
    EXPECT_DOUBLE_EQ(transition.r, std::sqrt(30784.0));
    EXPECT_NEAR(transition.r, 175.45, 0.005);
    EXPECT_EQ(transition.over.width(), 256);
    EXPECT_EQ(transition.over.height(), 240);
    EXPECT_EQ(transition.timeline.forWhileItems.size(), 1u);
    EXPECT_EQ(console->state(), nullptr); // its builder makes it current
}

TEST_F(TransitionTest, EveryScreenIsRequired) {
    auto some = screen(3);
    EXPECT_MORV_ERROR(Transition(*console, nullptr, some), Transition::NO_SCREEN);
    EXPECT_MORV_ERROR(Transition(*console, some, nullptr), Transition::NO_SCREEN);
}

// The radius of the hole in each frame drawn over 1.5 s at 60 fps: closing
// along 1 - (t/T)^2 for t = 0 .. 0.75, then opening along (t/T)^2, the final
// full opening never drawn. The screen of each phase shows through a disc
// centred on (128, 120) although it leaves a scroll behind, and the scroll is
// 0 after every frame.
TEST_F(TransitionTest, RadiusTableAt60Fps) {
    auto from = screen(3, -7, -37);
    auto to = screen(4, 5, 9);
    run(std::make_shared<Transition>(*console, from, to), FPS60);

    const std::vector<int32_t> radii = {
        // OUT, t = 0, 1/60 .. 0.75
        175, 175, 175, 174, 174, 173, 172, 171, 169, 168, 166, 164, 162, 160, 158, 155, 153, 150,
        147, 144, 140, 137, 133, 129, 125, 121, 116, 112, 107, 102, 97, 92, 86, 81, 75, 69, 63, 56,
        50, 43, 36, 29, 22, 15, 7, 0,
        // IN, t = 0, 1/60 .. 44/60
        0, 0, 0, 0, 1, 2, 3, 4, 5, 7, 8, 10, 12, 14, 16, 19, 22, 25, 28, 31, 34, 38, 41, 45, 49, 54,
        58, 63, 67, 72, 77, 83, 88, 94, 100, 106, 112, 118, 125, 131, 138, 145, 152, 160, 167};
    std::vector<int32_t> drawn;
    for (const Shot& shot : shots) {
        drawn.push_back(static_cast<int32_t>(shot.r));
    }
    EXPECT_EQ(drawn, radii);

    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        // The frame that ends OUT already shows the incoming screen (all
        // covered).
        const TransitionState phase = i < 45 ? TransitionState::OUT : TransitionState::IN;
        EXPECT_EQ(shot.phase, phase) << "frame " << i;
        EXPECT_EQ(holeMismatch(shot, phase == TransitionState::OUT ? 3 : 4), "") << "frame " << i;
        EXPECT_EQ(shot.scrollX, 0) << "frame " << i;
        EXPECT_EQ(shot.scrollY, 0) << "frame " << i;
    }

    // Full opening: a disc of 175, which leaves the corner 175.45 from the
    // centre covered.
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0].at(0, 0), 1);
    EXPECT_EQ(shots[0].at(128, 120), 3);
    EXPECT_EQ(shots[0].at(255, 120), 3);
    EXPECT_EQ(shots[0].at(128, 0), 3);
}

// Whatever the frame rate: the update that ends OUT and the first of IN both
// leave r = 0, so two consecutive frames are colour 1 throughout; a frame is
// blank exactly when its radius comes to less than a pixel. The screen going
// out advances by every update of OUT, the screen coming in by every one of
// IN, and it becomes current, entered once, when both phases have run
// their 0.75 s.
TEST_F(TransitionTest, TurnAndPaceAtAnyFrameRate) {
    for (const double dt : {FPS60, 1.0 / 30, 1.0 / 144, 0.1, 0.3, 1.0}) {
        SCOPED_TRACE(dt);
        shots.clear();
        auto from = screen(3);
        auto to = screen(4);
        auto transition = std::make_shared<Transition>(*console, from, to);
        int32_t updatesOfOne = 0;
        from->onUpdate = [&] {
            EXPECT_EQ(transition->state, TransitionState::OUT);
            ++updatesOfOne;
        };
        to->onUpdate = [&] {
            EXPECT_EQ(transition->state, TransitionState::IN);
            // Updated and drawn before it is entered; the update that hands
            // over enters it first.
            EXPECT_EQ(to->enters, console->state() == to ? 1 : 0);
            ++updatesOfOne;
        };
        int32_t frames = 0;
        run(transition, dt, [&] {
            if (frames > 0) {
                EXPECT_EQ(updatesOfOne, 1) << "frame " << frames - 1;
            }
            updatesOfOne = 0;
            ++frames;
        });
        EXPECT_EQ(updatesOfOne, 1); // in the update that hands over too

        ASSERT_EQ(console->state(), to);
        EXPECT_EQ(to->enters, 1);
        EXPECT_EQ(from->enters, 0);
        const double elapsed = frames * dt;
        // Each phase ticks from t = 0 to a capped 0.75 and ends in the update
        // of that last tick.
        EXPECT_GE(elapsed, 1.5 + 2 * dt - 1e-9);
        EXPECT_LE(elapsed, 1.5 + 4 * dt + 1e-9);
        EXPECT_GE(from->clock, 0.75 - 1e-9);
        EXPECT_LT(from->clock, 0.75 + dt + 1e-9);
        EXPECT_NEAR(from->clock + to->clock, elapsed, 1e-9);
        EXPECT_EQ(from->updates + to->updates, frames);
        EXPECT_EQ(from->renderedInto, &transition->frameBuffer);
        EXPECT_EQ(to->renderedInto, &to->frameBuffer); // on its own once current

        std::vector<size_t> closed;
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].blank(), static_cast<int32_t>(shots[i].r) == 0) << "frame " << i;
            if (shots[i].r == 0) {
                closed.push_back(i);
            }
        }
        ASSERT_EQ(closed.size(), 2u);
        EXPECT_EQ(closed[1], closed[0] + 1);
        EXPECT_TRUE(shots[closed[0]].blank() && shots[closed[1]].blank());
    }
}

// Neither screen is current, so their handlers hear nothing; the screen
// behind still hears what it listens to on the controller itself, as a
// level's controller system does. Once current, the incoming screen hears
// presses again.
TEST_F(TransitionTest, ButtonsReachNoScreen) {
    auto from = screen(3);
    auto to = screen(4);
    auto transition = std::make_shared<Transition>(*console, from, to);
    int32_t heardDirectly = 0;
    console->ctrl(0)->listen([&](const morv::input::ControllerEvent&) {
        if (console->state() == transition && transition->state == TransitionState::OUT) {
            ++heardDirectly;
        }
    });
    int32_t presses = 0;
    run(transition, FPS60, [&] {
        for (int32_t c = 0; c < 4; ++c) {
            console->ctrl(c)->press(ControllerButton::START);
            console->ctrl(c)->release(ControllerButton::START);
        }
        presses += 4;
    });
    EXPECT_GT(presses, 0);
    EXPECT_EQ(from->buttons, 0);
    EXPECT_EQ(to->buttons, 0);
    EXPECT_GT(heardDirectly, 0);

    console->ctrl(0)->press(ControllerButton::A);
    EXPECT_EQ(to->buttons, 1);
}

// A screen that starts a transition from its own update (a level's death
// timer): the console draws the transition in that same frame, before its
// first update, showing the screen under the full opening.
TEST_F(TransitionTest, BuiltInsideAnotherScreensUpdateIsDrawnFullyOpenFirst) {
    auto from = screen(3);
    auto to = screen(4);
    std::shared_ptr<Transition> transition;
    from->onUpdate = [&] {
        if (!transition) {
            transition = std::make_shared<Transition>(*console, from, to);
            console->setState(transition);
        }
    };
    console->setState(from);
    console.bios->frame(FPS60);

    ASSERT_EQ(console->state(), transition);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].phase, TransitionState::OUT);
    EXPECT_EQ(shots[0].r, transition->r);
    EXPECT_DOUBLE_EQ(shots[0].r, std::sqrt(30784.0));
    EXPECT_EQ(holeMismatch(shots[0], 3), "");
    EXPECT_EQ(transition->timeline.totalTime, 0); // not yet updated
    EXPECT_EQ(from->updates, 1);                  // its own update only

    runOut(transition.get(), FPS60);
    EXPECT_EQ(console->state(), to);
}

// The tick that completes IN sets r = R, but the incoming screen is current
// by the time the console draws: the frame shows it whole, unmasked.
TEST_F(TransitionTest, FinalFullOpeningIsNeverDrawn) {
    auto from = screen(3);
    auto to = screen(4);
    auto transition = std::make_shared<Transition>(*console, from, to);
    run(transition, FPS60);

    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.back().phase, TransitionState::IN);
    for (const Shot& shot : shots) {
        if (shot.phase == TransitionState::IN) {
            EXPECT_LT(shot.r, transition->r);
        }
    }
    EXPECT_DOUBLE_EQ(transition->r, std::sqrt(30784.0));
    EXPECT_EQ(console.bios->crt->at(0, 0), 4);
    EXPECT_EQ(console.bios->crt->at(128, 120), 4);
}

// The transition holds both screens until it has handed over, and then
// nothing holds the transition: the outgoing screen goes with it unless
// someone else still refers to it.
TEST_F(TransitionTest, LetsGoOfBothScreensOnceHandedOver) {
    std::weak_ptr<Screen> from;
    std::weak_ptr<Transition> transition;
    std::shared_ptr<Screen> to = screen(4);
    {
        std::shared_ptr<Screen> outgoing = screen(3);
        from = outgoing;
        console->setState(outgoing);
        auto made = std::make_shared<Transition>(*console, outgoing, to);
        transition = made;
        console->setState(made);
    }
    int32_t frames = 0;
    int32_t framesWithFrom = 0;
    runOut(transition.lock().get(), FPS60, [&] {
        ++frames;
        framesWithFrom += from.expired() ? 0 : 1;
    });

    EXPECT_EQ(framesWithFrom, frames); // through IN as well
    EXPECT_GT(frames, 46);
    EXPECT_EQ(console->state(), to);
    EXPECT_TRUE(transition.expired());
    EXPECT_TRUE(from.expired());
    EXPECT_EQ(to.use_count(), 2); // the console and this test

    // Replaced before it has finished, it lets go as well.
    std::shared_ptr<Screen> kept = screen(4);
    {
        auto made = std::make_shared<Transition>(*console, to, kept);
        transition = made;
        console->setState(made);
    }
    console.bios->frames(3, FPS60);
    console->setState(kept);
    EXPECT_TRUE(transition.expired());
    EXPECT_EQ(to.use_count(), 1);
    EXPECT_EQ(kept.use_count(), 2);
}

} // namespace
