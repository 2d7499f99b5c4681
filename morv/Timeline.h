#pragma once

// Timeline: the engine's only timer, advanced by its owner's update(dt).
// Events run once after a delay or repeatedly at an interval; spans run a
// callback on every update for a duration. Callbacks may add, cancel and
// finish entries while the timeline updates: both lists are walked by
// position with their length read again at every step.

#include "morv/Fn.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morv {

class TimelineEvent {
public:
    explicit TimelineEvent(double interval = 1, int32_t repeats = 1,
                           Fn<void(double)> callback = nullptr)
        : interval(interval), repeats(repeats), callback(std::move(callback)) {}

    double interval;
    int32_t repeats;           // runs still to go; negative means forever
    Fn<void(double)> callback; // called with the lateness in seconds
    Fn<void()> doneCallback;   // after the last run, when set
    double runAt = 0;
};

class Timeline {
public:
    struct Span {
        Fn<void(double time, double totalTime)> callback;
        double totalTime = 0;
        double time = 0;
        Fn<void()> done;
    };
    using EventPtr = std::shared_ptr<TimelineEvent>;

    EventPtr add(double time, int32_t repeats, Fn<void(double)> callback,
                 Fn<void()> doneCallback = nullptr);
    EventPtr after(double time, Fn<void(double)> callback);
    // With `immediate`, the callback runs at once (lateness 0) and that call
    // counts as one run.
    EventPtr every(double time, Fn<void(double)> callback, int32_t repeats = -1,
                   bool immediate = false, Fn<void()> doneCallback = nullptr);
    void cancel(const EventPtr& event);
    void forWhile(double time, Fn<void(double, double)> callback, Fn<void()> done = nullptr);
    void update(double dt);

    double totalTime = 0;
    std::vector<EventPtr> events;
    std::vector<std::shared_ptr<Span>> forWhileItems;
};

} // namespace morv
