/*
 * Tests EventDispatcher: listeners by event type string, typed listeners and removal by id. It
 * also covers what adding, removing or destroying does in the middle of a dispatch. Subscription
 * handles take their listener off when they are destroyed, assigned over or cancelled, and do
 * nothing once the dispatcher is gone. The last test checks that Signal keeps the same order and
 * the same rule about its own destruction.
 */
#include "kit/EventDispatcher.h"

#include "kit/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kit::Event;
using kit::EventDispatcher;
using kit::KeyboardEvent;

// Listeners of the dispatched type run in the order they were added, and a listener of another
// type is not called.
TEST(EventDispatcher, CallsListenersOfTheTypeInSubscriptionOrder) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    dispatcher.addEventListener("a", [&](const Event&) { calls.push_back("a1"); });
    dispatcher.addEventListener("b", [&](const Event&) { calls.push_back("b1"); });
    dispatcher.addEventListener("a", [&](const Event&) { calls.push_back("a2"); });
    dispatcher.dispatchEvent(Event("a"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2"}));
}

// A typed listener runs only when the dispatched object really is a KeyboardEvent. A plain Event
// with the same type string is skipped, so codes holds only the 32.
TEST(EventDispatcher, TypedListenersSeeOnlyTheirEventClass) {
    EventDispatcher dispatcher;
    std::vector<int> codes;
    dispatcher.addEventListener<KeyboardEvent>(
        KeyboardEvent::KEY_DOWN, [&](const KeyboardEvent& e) { codes.push_back(e.keyCode()); });
    dispatcher.dispatchEvent(KeyboardEvent(KeyboardEvent::KEY_DOWN, 32));
    dispatcher.dispatchEvent(Event(KeyboardEvent::KEY_DOWN));
    EXPECT_EQ(codes, std::vector<int>{32});
}

// A removal takes hold at once, so "second" is skipped in the same dispatch. A listener added
// during a dispatch first runs on the next one. On the second dispatch only the copy added during
// the first runs, while a new copy is added for later.
TEST(EventDispatcher, ChangesDuringADispatchTakeEffectAfterIt) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    kit::ListenerId second = 0;
    dispatcher.addEventListener("e", [&](const Event&) {
        calls.push_back("first");
        dispatcher.removeEventListener("e", second);
        dispatcher.addEventListener("e", [&](const Event&) { calls.push_back("added"); });
    });
    second = dispatcher.addEventListener("e", [&](const Event&) { calls.push_back("second"); });
    dispatcher.dispatchEvent(Event("e"));
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    dispatcher.dispatchEvent(Event("e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

// The listener destroys the dispatcher through the unique_ptr in the middle of a dispatch. The
// listener after it is never run.
TEST(EventDispatcher, ListenerMayDestroyTheDispatcher) {
    auto dispatcher = std::make_unique<EventDispatcher>();
    int later = 0;
    dispatcher->addEventListener("e", [&](const Event&) { dispatcher.reset(); });
    dispatcher->addEventListener("e", [&](const Event&) { ++later; });
    dispatcher->dispatchEvent(Event("e"));
    EXPECT_EQ(dispatcher, nullptr);
    EXPECT_EQ(later, 0);
}

// The remove call returns false when the type does not match the one the id was added under, and
// the listener stays. It returns true when the listener is actually taken off.
TEST(EventDispatcher, RemovesByIdAndType) {
    EventDispatcher dispatcher;
    int calls = 0;
    const kit::ListenerId id = dispatcher.addEventListener("e", [&](const Event&) { ++calls; });
    EXPECT_FALSE(dispatcher.removeEventListener("other", id));
    EXPECT_TRUE(dispatcher.hasEventListener("e"));
    EXPECT_TRUE(dispatcher.removeEventListener("e", id));
    EXPECT_FALSE(dispatcher.hasEventListener("e"));
    dispatcher.dispatchEvent(Event("e"));
    EXPECT_EQ(calls, 0);
}

// The first dispatch, inside the block, reaches both listeners. After the block the moved-to
// handle is destroyed and only "kept" remains. A moved-from handle is inactive, so its destruction
// removes nothing.
TEST(Subscription, TakesItsListenerOffWhenItGoesWhicheverGoesFirst) {
    auto dispatcher = std::make_unique<EventDispatcher>();
    std::vector<std::string> calls;
    auto kept = dispatcher->addEventListener("e", [&](const Event&) { calls.push_back("kept"); });
    {
        kit::Subscription sub =
            dispatcher->subscribe("e", [&](const Event&) { calls.push_back("sub"); });
        EXPECT_TRUE(sub.active());
        kit::Subscription moved = std::move(sub);
        EXPECT_FALSE(sub.active());
        dispatcher->dispatchEvent(Event("e"));
    }
    dispatcher->dispatchEvent(Event("e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "sub", "kept"}));

    // After the reassignment and the removal of "kept", no listener of type "e" is left while "f"
    // remains, which shows the reassignment removed the old one.
    kit::Subscription late = dispatcher->subscribe("e", [](const Event&) {});
    // Assigning over a handle takes the listener it held off first.
    late = dispatcher->subscribe("f", [](const Event&) {});
    EXPECT_TRUE(dispatcher->removeEventListener("e", kept));
    EXPECT_FALSE(dispatcher->hasEventListener("e"));
    EXPECT_TRUE(dispatcher->hasEventListener("f"));
    // Destroying the dispatcher leaves the handle inactive, and calling cancel afterwards is
    // allowed.
    dispatcher.reset();
    EXPECT_FALSE(late.active());
    late.cancel(); // the dispatcher is gone: nothing to take off
}

// Cancelling from an earlier listener stops the later one within the same dispatch, and leaves its
// handle inactive.
TEST(Subscription, CancelledDuringADispatchIsNotCalledAgain) {
    EventDispatcher dispatcher;
    int calls = 0;
    kit::Subscription second;
    dispatcher.addEventListener("e", [&](const Event&) { second.cancel(); });
    second = dispatcher.subscribe("e", [&](const Event&) { ++calls; });
    dispatcher.dispatchEvent(Event("e"));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(second.active());
}

// An empty std::function is refused with kit::Error when it is added, not when an event is
// dispatched.
TEST(EventDispatcher, RefusesAnEmptyListener) {
    EventDispatcher dispatcher;
    EXPECT_THROW(dispatcher.addEventListener("e", std::function<void(const Event&)>()), kit::Error);
}

// The second listener destroys the signal, so the third never runs and seen holds 3 but not 30.
TEST(Signal, CallsInOrderAndSurvivesItsOwnDestruction) {
    auto signal = std::make_unique<kit::Signal<int>>();
    std::vector<int> seen;
    signal->add([&](int v) { seen.push_back(v); });
    signal->add([&](int) { signal.reset(); });
    signal->add([&](int v) { seen.push_back(v * 10); });
    signal->dispatch(3);
    EXPECT_EQ(seen, std::vector<int>{3});
}

} // namespace
