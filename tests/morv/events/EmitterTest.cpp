/*
 * Tests Emitter<int>, whose emit calls the listeners in order. listen adds duplicates, disregard
 * removes entries by equality, and the tests fix what happens when a listener changes the list
 * during an emit, including a null entry that raises morv::Error.
 */
#include "morv/events/Emitter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Emitter = morv::events::Emitter<int>;

// Two methods on one object let a test tell bindings apart.
struct Recorder {
    std::string log;
    void onEvent(const int& e) {
        log += 'm';
        log += std::to_string(e);
    }
    void other(const int&) { log += "o"; }
};

// One disregard drops a single entry, and disregarding a listener that was never added changes
// nothing.
TEST(Emitter, ListenerAddedTwiceRunsTwiceUntilDisregarded) {
    Emitter em;
    int calls = 0;
    Emitter::Listener l = [&](const int&) { ++calls; };
    em.listen(l);
    em.listen(l);
    em.emit(1);
    EXPECT_EQ(calls, 2);
    em.disregard(l);
    em.emit(1);
    EXPECT_EQ(calls, 3);
    em.disregard([](const int&) {}); // never listed: nothing changes
    em.emit(1);
    EXPECT_EQ(calls, 4);
}

// A fresh binding still matches by object and method, so only a's onEvent is removed.
TEST(Emitter, BoundMethodsAreEqualByObjectAndMethod) {
    Emitter em;
    Recorder a, b;
    em.listen(Emitter::Listener::bind(&a, &Recorder::onEvent));
    em.listen(Emitter::Listener::bind(&b, &Recorder::onEvent));
    em.listen(Emitter::Listener::bind(&a, &Recorder::other));
    em.disregard(Emitter::Listener::bind(&a, &Recorder::onEvent)); // a fresh binding
    em.emit(7);
    EXPECT_EQ(a.log, "o");
    EXPECT_EQ(b.log, "m7");
}

// A removes itself during the emit, so B is skipped in that emit and runs in the next one.
TEST(Emitter, SelfRemovalSkipsTheNextListenerInThatEmit) {
    Emitter em;
    std::string log;
    Emitter::Listener a;
    a = em.listen([&](const int&) {
        log += "A";
        em.disregard(a);
    });
    em.listen([&](const int&) { log += "B"; });
    em.listen([&](const int&) { log += "C"; });
    em.emit(0);
    EXPECT_EQ(log, "AC");
    em.emit(0);
    EXPECT_EQ(log, "ACBC");
}

// The size check lets only the first call of A add D, which then runs in the same emit after B.
TEST(Emitter, ListenerAddedDuringEmitRunsInTheSameEmit) {
    Emitter em;
    std::string log;
    em.listen([&](const int&) {
        log += "A";
        if (log.size() == 1) {
            em.listen([&](const int&) { log += "D"; });
        }
    });
    em.listen([&](const int&) { log += "B"; });
    em.emit(0);
    EXPECT_EQ(log, "ABD");
}

// Clearing the list stops the emit before the second listener, and the running listener still
// reads its by-value capture.
TEST(Emitter, ListenerThatClearsTheListFinishesSafely) {
    Emitter em;
    std::string captured = "still here";
    std::string seen;
    em.listen([&em, &seen, captured](const int&) {
        em.listeners.clear();
        seen = captured; // uses its own captures after its entry is gone
    });
    em.listen([&](const int&) { seen = "never"; });
    em.emit(0);
    EXPECT_EQ(seen, "still here");
}

// The null entry raises only when emit reaches it, after the first listener has already run.
TEST(Emitter, NullListenerRaisesWhenReached) {
    Emitter em;
    int calls = 0;
    em.listen([&](const int&) { ++calls; });
    em.listen(Emitter::Listener());
    try {
        em.emit(0);
        FAIL() << "no error";
    } catch (const morv::Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
    EXPECT_EQ(calls, 1);
}

} // namespace
