/*
 * Checks a Timeline that runs delayed, repeating and spanning callbacks as update(dt) advances its
 * total time. An entry becomes due when an update starts at or past its time. The callback is
 * passed its lateness, and repeating entries subtract that lateness from their next wait, so runs
 * do not drift. Entries listed one after another run in turn, and the next one's wait begins once
 * the one before it finishes. Finished or cancelled entries leave events, and their done callbacks
 * run afterwards.
 */
#include "morv/Timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using morv::Timeline;

// Updates until the predicate holds; returns the 1-based update count.
int updatesUntil(Timeline& t, double dt, const bool& flag, int limit = 100) {
    // Returns -1 if the flag is still false after limit updates.
    for (int i = 1; i <= limit; ++i) {
        t.update(dt);
        if (flag) {
            return i;
        }
    }
    return -1;
}

TEST(Timeline, AfterRunsInTheFirstUpdateThatStartsPastItsTime) {
    struct Case {
        double delay, dt;
        int update;
        double lateness;
    } cases[] = {{1, 0.25, 5, 0}, {1, 0.375, 4, 0.125}, {0, 0.5, 1, 0}};
    for (const Case& c : cases) {
        Timeline t;
        bool ran = false;
        double lateness = -1;
        t.after(c.delay, [&](double late) {
            ran = true;
            lateness = late;
        });
        EXPECT_EQ(updatesUntil(t, c.dt, ran), c.update) << c.delay << " / " << c.dt;
        EXPECT_DOUBLE_EQ(lateness, c.lateness);
        EXPECT_TRUE(t.events.empty());
    }
}

TEST(Timeline, EveryCatchesUpWithoutDrift) {
    Timeline t;
    std::vector<std::pair<double, double>> runs; // (start total, lateness)
    // totalTime read inside the callback is the total at the start of the running update.
    t.every(0.5, [&](double late) { runs.emplace_back(t.totalTime, late); });
    for (int i = 0; i < 9; ++i) {
        t.update(0.375);
    }
    // The first run is due at 0.5 and runs at 0.75, 0.25 late. The next is due at 1.0, not 1.25,
    // so it runs at 1.125, 0.125 late. At 1.875 nothing is due yet, because the next run is due at
    // 2.0.
    const std::vector<std::pair<double, double>> expected{{0.75, 0.25}, {1.125, 0.125}, {1.5, 0},
                                                          {2.25, 0.25}, {2.625, 0.125}, {3, 0}};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_DOUBLE_EQ(runs[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(runs[i].second, expected[i].second);
    }
}

TEST(Timeline, EveryImmediateCountsItsFirstCall) {
    struct Case {
        int repeats;
        int calls;
    } cases[] = {{2, 2}, {1, 2}, {0, 1}};
    for (const Case& c : cases) {
        Timeline t;
        std::string log;
        t.every(
            0.5, [&](double) { log += "f"; }, c.repeats, true, [&] { log += "d"; });
        for (int i = 0; i < 10; ++i) {
            t.update(0.5);
        }
        // The done callback runs once, after the last call.
        EXPECT_EQ(log, std::string(c.calls, 'f') + "d") << "repeats " << c.repeats;
        EXPECT_TRUE(t.events.empty());
    }
}

TEST(Timeline, FinishingEventMakesTheNextWait) {
    Timeline t;
    std::string log;
    t.after(0, [&](double) { log += "a"; });
    t.after(0, [&](double) { log += "b"; });
    t.update(0.1);
    // Both entries have zero delay, but the second waits until the first has finished.
    EXPECT_EQ(log, "a");
    t.update(0.1);
    EXPECT_EQ(log, "ab");
}

TEST(Timeline, CancelFromOwnCallbackStillCompletesTheRun) {
    Timeline t;
    std::string log;
    Timeline::EventPtr self;
    self = t.after(0, [&](double) {
        t.cancel(self);
        log += "run;";
    });
    self->doneCallback = [&] { log += "done;"; };
    t.update(0.1);
    t.update(0.1);
    // Cancelling from inside the callback lets the current run finish, and the done callback still
    // runs on the next update.
    EXPECT_EQ(log, "run;done;");
    t.cancel(self); // no longer listed: ignored
}

TEST(Timeline, EntriesAddedFromCallbacks) {
    Timeline t;
    std::string log;
    bool added = false;
    t.every(0, [&](double) {
        if (!added) {
            added = true;
            log += "1";
            t.after(0, [&](double) { log += "2"; });            // first pass: same update
            t.forWhile(5, [&](double, double) { log += "s"; }); // spans: same update
        }
    });
    bool addedFromSpan = false;
    t.forWhile(5, [&](double, double) {
        log += "w";
        if (!addedFromSpan) {
            addedFromSpan = true;
            t.after(0, [&](double) { log += "3"; }); // second pass: next update
        }
    });
    t.update(0.1);
    // On the first update the 1 and 2 appear, then the top-level w span, then the s span that was
    // added from the callback.
    EXPECT_EQ(log, "12ws");
    t.update(0.1);
    // The 3 added from inside the w span waits for the second update, where it runs ahead of both
    // spans.
    EXPECT_EQ(log, "12ws3ws");
}

TEST(Timeline, SpansSeeElapsedTimeCappedAtTheirDuration) {
    Timeline t;
    std::vector<double> times;
    bool done = false;
    t.forWhile(
        1,
        [&](double time, double total) {
            EXPECT_EQ(total, 1);
            times.push_back(time);
        },
        [&] { done = true; });
    for (int i = 0; i < 6; ++i) {
        t.update(0.375);
    }
    // Six updates of 0.375 would reach 2.25, but the span is called only at elapsed 0, 0.375, 0.75
    // and then at exactly its duration, 1, before done fires.
    EXPECT_EQ(times, (std::vector<double>{0, 0.375, 0.75, 1}));
    EXPECT_TRUE(done);
}

TEST(Timeline, MissingCallbackRaises) {
    Timeline t;
    t.after(0, nullptr);
    // A null callback is only detected when the entry runs.
    EXPECT_THROW(t.update(0), morv::Error);
}

} // namespace
