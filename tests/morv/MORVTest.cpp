/*
 * Drives the MORV console through a TestConsole whose BIOS supplies a timer, a CRT that counts
 * vblanks, vsyncs and beams, and a call log shared with LogState states. The tests cover
 * controller lookup, frame timing, and render hooks around a state's render followed by the CRT
 * scan. They also cover the setState/popState stack with its history and result callbacks, and
 * states or hooks that replace the current state while they run. Input routing to whatever state
 * is current and ensureState's wrapping of plain objects are checked last.
 */
#include "morv/MORV.h"

#include "morv/CRT.h"
#include "morv/Error.h"
#include "morv/State.h"
#include "morv/input/Controller.h"
#include "morv/input/Keyboard.h"
#include "morv/input/Mouse.h"
#include "tests/support/LogState.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using test::CallLog;
using test::LogState;
using Log = std::vector<std::string>;

// Each test gets a new console, and every LogState made here appends to its BIOS log, so entries
// from hooks and states interleave in call order.
class MORVTest : public ::testing::Test {
protected:
    std::shared_ptr<LogState> make(const std::string& name) {
        return std::make_shared<LogState>(*console, name, log);
    }
    // The log since the last call.
    Log take() { return std::exchange(*log, {}); }

    test::TestConsole console;
    std::shared_ptr<CallLog> log = console.bios->log;
};

TEST_F(MORVTest, ControllersByIndex) {
    // There are four controllers; ctrl() means controller 0, and an index outside 0-3 yields
    // nullptr.
    EXPECT_EQ(console->ctrlNum(), 4);
    EXPECT_EQ(console->ctrl(), console->controllers[0].get());
    EXPECT_EQ(console->ctrl(3)->index(), 3);
    EXPECT_EQ(console->ctrl(4), nullptr);
    EXPECT_EQ(console->ctrl(-1), nullptr);
}

TEST_F(MORVTest, RenderWithoutStateOnlyKeepsTheFrameTime) {
    int hooks = 0;
    console->renderHooks.before.push_back([&](morv::MORV&, morv::FrameBuffer&) { ++hooks; });
    // Timer values read as milliseconds: 1500 becomes a previous frame time of 1.5, and the next
    // 1750 a frame length of 0.25. A negative timer is taken as 0, giving 0 - 1.75 = -1.75.
    console.bios->timer = 1500;
    console->render();
    EXPECT_EQ(console->lastFrameTime, 0);
    EXPECT_EQ(console->prevFrameTime, 1.5);
    console.bios->timer = 1750;
    console->render();
    EXPECT_DOUBLE_EQ(console->lastFrameTime, 0.25);
    console.bios->timer = -20; // counts as 0
    console->render();
    EXPECT_DOUBLE_EQ(console->lastFrameTime, -1.75);
    EXPECT_EQ(console->prevFrameTime, 0.0);
    // With no state, neither hooks nor the CRT run.
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(console.bios->crt->vblanks, 0);
}

TEST_F(MORVTest, RenderRunsHooksStateAndScan) {
    auto a = make("a");
    console->setState(a);
    console->renderHooks.before.push_back([&](morv::MORV&, morv::FrameBuffer& fb) {
        log->push_back(&fb == &a->frameBuffer ? "before" : "?");
    });
    console->renderHooks.after.push_back([&](morv::MORV&, morv::FrameBuffer& fb) {
        fb.fill(3);
        log->push_back("after");
    });
    take();
    console->render();
    // A frame runs the before hooks, the state's render and the after hooks, then one vsync
    // scanning all 256 x 240 beams. The after hook's fill of 3 is therefore what the CRT holds.
    EXPECT_EQ(take(), (Log{"before", "a.render", "after"}));
    EXPECT_EQ(console.bios->crt->vsyncs, 1);
    EXPECT_EQ(console.bios->crt->at(255, 239), 3);
    EXPECT_EQ(console.bios->crt->beams, 256 * 240);
}

TEST_F(MORVTest, NullHookRaises) {
    console->setState(make("a"));
    // A null hook is only found when render reaches it.
    console->renderHooks.after.push_back(nullptr);
    EXPECT_THROW(
        {
            try {
                console->render();
            } catch (const morv::Error& e) {
                EXPECT_STREQ(e.what(), "Null Function Pointer");
                // Rethrown so that EXPECT_THROW also sees the type after the message is checked.
                throw;
            }
        },
        morv::Error);
}

// The hook drops the last reference to the state whose frame buffer the
// frame draws into: the frame still completes into that frame buffer.
TEST_F(MORVTest, HookSwitchingStatesKeepsTheFramesBuffer) {
    auto a = make("a");
    auto c = make("c");
    console->setState(a);
    a->frameBuffer.fill(4);
    // Without a clear colour, c leaves the buffer's 4s alone, so it shows that the frame keeps a's
    // buffer.
    c->clearColorIndex = std::nullopt;
    morv::FrameBuffer* aBuffer = &a->frameBuffer;
    // The console now holds the only reference to a; aBuffer is only compared, never read.
    a.reset();
    console->renderHooks.before.push_back([&](morv::MORV& m, morv::FrameBuffer&) {
        if (m.state() != c) {
            m.setState(c);
        }
    });
    console->render();
    // c renders into a's frame buffer even though the hook's setState dropped a.
    EXPECT_EQ(c->renderedInto, aBuffer);
    EXPECT_EQ(console.bios->crt->at(0, 0), 4); // a's pixels, scanned
    EXPECT_EQ(console->state(), c);
}

TEST_F(MORVTest, StateReplacedFromItsOwnUpdateFinishesTheCall) {
    struct SelfReplacing : morv::State {
        using State::State;
        void update(double) override {
            morv.setState(next);
            next.reset();
            finished = true; // touches this state after it was dropped
        }
        std::shared_ptr<morv::State> next;
        bool finished = false;
    };
    auto first = std::make_shared<SelfReplacing>(*console);
    first->next = make("b");
    std::weak_ptr<SelfReplacing> watch = first;
    console->setState(std::move(first));
    console->update(0.1);
    // Once update returns, the replaced state is gone and b is current.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(std::static_pointer_cast<LogState>(console->state())->name, "b");
}

TEST_F(MORVTest, EnterHandlerThatSwitchesAgain) {
    auto b = make("b");
    auto a = make("a");
    a->enter = [&] { console->setState(b); };
    // setState returns the state current when it is done, here the b that a's enter handler
    // switched to.
    EXPECT_EQ(console->setState(std::move(a)), b);
    EXPECT_EQ(console->state(), b);
}

TEST_F(MORVTest, SetStateWithoutReplaceThenPop) {
    auto a = make("a");
    auto b = make("b");
    console->setState(a);
    take();
    std::vector<std::any> results;
    console->setState(b, false, [&](const std::any& r) { results.push_back(r); });
    // A non-replacing setState keeps a in the history, with b's result callback stored beside it,
    // and leaving a pauses its audio.
    EXPECT_EQ(take(), (Log{"a.leave", "a.audio.ch1.pause", "b.enter"}));
    EXPECT_EQ(console->stateHistory(), (std::vector<std::shared_ptr<morv::State>>{a}));
    EXPECT_EQ(console->stateResultCb().size(), 1u);

    // popState hands its argument to the callback stored with b, restores a and resumes a's audio.
    console->popState(std::string("done"));
    // b is left as setState leaves a state: its sounds stop with it.
    EXPECT_EQ(take(), (Log{"b.leave", "b.audio.ch1.pause", "a.enter", "a.audio.ch1.resume"}));
    EXPECT_EQ(console->state(), a);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(results[0]), "done");
    EXPECT_TRUE(console->stateHistory().empty());
    EXPECT_TRUE(console->stateResultCb().empty());
}

TEST_F(MORVTest, SameStateAgain) {
    auto a = make("a");
    console->setState(a);
    take();
    // Setting the current state again still leaves and re-enters it.
    console->setState(a);
    EXPECT_EQ(take(), (Log{"a.leave", "a.audio.ch1.pause", "a.enter", "a.audio.ch1.resume"}));
}

TEST_F(MORVTest, PopWithEmptyHistoryChangesNothing) {
    auto a = make("a");
    int calls = 0;
    console->setState(a, true, [&](const std::any&) { ++calls; });
    take();
    // The history is empty, so the pop neither leaves a nor calls the callback given with it.
    console->popState(1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(console->state(), a);
    EXPECT_EQ(calls, 0);
}

TEST_F(MORVTest, ReplacingKeepsHistoryAndCallbacksInStep) {
    for (int i = 0; i < 3; ++i) {
        console->setState(make("s"));
    }
    EXPECT_TRUE(console->stateHistory().empty());
    EXPECT_TRUE(console->stateResultCb().empty());
}

// Each pop calls the result callback of the state it leaves, also after a
// replacing setState in between.
TEST_F(MORVTest, PopCallsTheCallbackOfTheStateItLeaves) {
    Log called;
    auto cb = [&](const std::string& name) {
        return [&called, name](const std::any&) { called.push_back(name); };
    };
    auto z = make("z");
    auto a = make("a");
    console->setState(z);
    console->setState(a, false, cb("a"));
    console->setState(make("b"), false, cb("b"));
    // Replacing b puts c in its place with its own callback, so the first pop calls "c" and b's
    // callback is never called.
    console->setState(make("c"), true, cb("c")); // replaces b
    console->popState({});
    EXPECT_EQ(console->state(), a);
    console->popState({});
    EXPECT_EQ(console->state(), z);
    EXPECT_EQ(called, (Log{"c", "a"}));
    EXPECT_TRUE(console->stateResultCb().empty());
}

TEST_F(MORVTest, SetNullStateLeavesNoState) {
    auto a = make("a");
    console->setState(a);
    take();
    // A null state still pushes a to the history and returns nullptr. Update and render then do
    // nothing, and a pop restores a.
    EXPECT_EQ(console->setState(nullptr, false), nullptr);
    EXPECT_EQ(take(), (Log{"a.leave", "a.audio.ch1.pause"}));
    EXPECT_EQ(console->stateHistory().size(), 1u);
    console->update(1);
    console->render();
    EXPECT_TRUE(take().empty());
    console->popState({});
    EXPECT_EQ(console->state(), a);
}

TEST_F(MORVTest, NullHandlerRaisesWhenCalled) {
    auto a = make("a");
    a->enter = nullptr;
    // setState calls enter, and the null handler raises morv::Error.
    EXPECT_THROW(console->setState(a), morv::Error);
}

TEST_F(MORVTest, InputGoesToTheStateCurrentWhenItArrives) {
    auto a = make("a");
    auto b = make("b");
    Log got;
    a->controllerEvent = [&](const morv::input::ControllerEvent& e) {
        got.push_back("a:" + std::string(name(e.button)));
        console->setState(b); // drops a while its handler runs
    };
    b->controllerEvent = [&](const morv::input::ControllerEvent& e) {
        got.push_back("b:" + std::string(name(e.button)));
    };
    b->keyboardEvent = [&](const morv::input::KeyboardEvent& e) {
        got.push_back("b:key " + std::to_string(e.code));
    };
    b->mouseEvent = [&](const morv::input::MouseEvent& e) {
        got.push_back("b:mouse " + std::to_string(e.x));
    };
    console->setState(a);
    a.reset();
    // After a's handler switches to b, key 13 reaches b first as a key event and then as START.
    console->keyboard->keyDown(32); // START of controller 0
    console->keyboard->keyDown(13);
    console->mouse->push(morv::input::MouseButton::LEFT, 7, 8);
    console->controllerEvent(morv::input::ControllerEvent::BUTTON_UP(
        console->ctrl(2), morv::input::ControllerButton::Y));
    EXPECT_EQ(got, (Log{"a:START", "b:key 13", "b:START", "b:mouse 7", "b:Y"}));
}

TEST_F(MORVTest, InputWithoutStateIsDropped) {
    auto a = make("a");
    Log got;
    a->keyboardEvent = [&](const morv::input::KeyboardEvent& e) {
        got.push_back("key " + std::to_string(e.code));
    };
    a->mouseEvent = [&](const morv::input::MouseEvent& e) {
        got.push_back("mouse " + std::to_string(e.x));
    };
    a->controllerEvent = [&](const morv::input::ControllerEvent& e) {
        got.push_back(std::string(name(e.button)));
    };
    console->keyboard->keyDown(32);
    console->mouse->push(morv::input::MouseButton::LEFT, 5, 0);
    console->ctrl(3)->press(morv::input::ControllerButton::A);
    console->controllerEvent(morv::input::ControllerEvent::BUTTON_DOWN(
        console->ctrl(), morv::input::ControllerButton::A));
    // The devices took it all the same.
    EXPECT_TRUE(console->keyboard->isDown(32));
    EXPECT_TRUE(console->mouse->isDown());
    EXPECT_TRUE(console->ctrl(3)->a());
    // Nothing was kept for a state made current later.
    console->setState(a);
    EXPECT_TRUE(got.empty());
    console->keyboard->keyDown(13);
    // Only input arriving after setState is delivered: key 13 shows as a key event, then as START.
    EXPECT_EQ(got, (Log{"key 13", "START"}));
}

TEST_F(MORVTest, EnsureState) {
    auto a = make("a");
    EXPECT_EQ(console->ensureState(a), a);
    struct Plain {
        void update(double) { ++updates; }
        void render(morv::FrameBuffer& fb) { fb.seti(0, 0, 4); }
        int updates = 0;
    };
    auto plain = std::make_shared<Plain>();
    // A plain object with update and render is wrapped in a State. Its frame buffer is not cleared
    // before render, so (1, 0) keeps the fill of 2.
    std::shared_ptr<morv::State> wrapped = console->ensureState(plain);
    ASSERT_NE(wrapped, nullptr);
    console->setState(wrapped);
    wrapped->frameBuffer.fill(2);
    console->update(0.5);
    console->render();
    EXPECT_EQ(plain->updates, 1);
    EXPECT_EQ(console.bios->crt->at(0, 0), 4);
    EXPECT_EQ(console.bios->crt->at(1, 0), 2); // not cleared
    std::shared_ptr<morv::State> empty = console->ensureState(nullptr);
    ASSERT_NE(empty, nullptr);
    // ensureState(nullptr) yields a State whose update raises morv::Error.
    EXPECT_THROW(empty->update(0), morv::Error);
}

} // namespace
