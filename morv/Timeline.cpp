/*
 * Runs delayed and repeating events and timed spans from update, which walks each list by index,
 * re-reading its length at every step and holding its own pointer to the entry it runs, so
 * callbacks may add or cancel entries mid-pass. Event times are absolute: runAt is the delay plus
 * totalTime, which advances only after both lists are walked, so an event added with delay 0 from
 * a callback runs in the same pass.
 */
#include "morv/Timeline.h"

#include <algorithm>

namespace morv {

namespace {

template <class T>
void eraseFirst(std::vector<std::shared_ptr<T>>& list, const T* item) {
    auto it =
        std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace

Timeline::EventPtr Timeline::add(double time, int32_t repeats, Fn<void(double)> callback,
                                 Fn<void()> doneCallback) {
    auto event = std::make_shared<TimelineEvent>(time, repeats, std::move(callback));
    event->doneCallback = std::move(doneCallback);
    event->runAt = time + totalTime;
    events.push_back(event);
    return event;
}

Timeline::EventPtr Timeline::after(double time, Fn<void(double)> callback) {
    return add(time, 1, std::move(callback));
}

Timeline::EventPtr Timeline::every(double time, Fn<void(double)> callback, int32_t repeats,
                                   bool immediate, Fn<void()> doneCallback) {
    if (immediate) {
        // With a negative count the event still repeats forever; a positive count is lowered by
        // this run.
        callback(0);
        if (repeats == 0) {
            // The immediate call was the only run: finish without scheduling,
            // rather than turning a count of 0 into "forever".
            if (doneCallback) {
                doneCallback();
            }
            // The returned event is never put in the list, so update never runs it and cancelling
            // it erases nothing.
            auto finished = std::make_shared<TimelineEvent>(time, 0, std::move(callback));
            finished->doneCallback = std::move(doneCallback);
            finished->runAt = time + totalTime;
            return finished;
        }
        if (repeats > 0) {
            --repeats;
        }
    }
    return add(time, repeats, std::move(callback), std::move(doneCallback));
}

void Timeline::cancel(const EventPtr& event) {
    eraseFirst(events, event.get());
}

void Timeline::forWhile(double time, Fn<void(double, double)> callback, Fn<void()> done) {
    auto span = std::make_shared<Span>();
    span->callback = std::move(callback);
    span->totalTime = time;
    span->done = std::move(done);
    forWhileItems.push_back(std::move(span));
}

void Timeline::update(double dt) {
    for (size_t i = 0; i < events.size();) {
        EventPtr event = events[i++]; // held: a callback may cancel it
        if (totalTime < event->runAt) {
            continue;
        }
        const double lateness = totalTime - event->runAt;
        event->callback(lateness);
        if (event->repeats < 0) {
            // Lateness is subtracted to keep runs on the original grid: interval 1, due at 2, run
            // at 2.3 gives lateness 0.3 and the next runAt 3.
            event->runAt = (event->interval + totalTime) - lateness;
            continue;
        }
        // A count of 0 from add becomes -1 here, so such an event still runs once and finishes.
        --event->repeats;
        if (event->repeats > 0) {
            event->runAt = (event->interval + totalTime) - lateness;
            continue;
        }
        if (event->doneCallback) {
            event->doneCallback();
        }
        eraseFirst(events, event.get());
    }
    for (size_t i = 0; i < forWhileItems.size();) {
        std::shared_ptr<Span> span = forWhileItems[i++];
        span->callback(span->time, span->totalTime);
        // The callback sees time 0 first and the full duration last: a span of 1 updated by 0.4 is
        // called at 0, 0.4, 0.8 and 1, then done.
        if (span->totalTime <= span->time) {
            if (span->done) {
                span->done();
            }
            eraseFirst(forWhileItems, span.get());
        } else {
            span->time = std::min(span->totalTime, span->time + dt);
        }
    }
    totalTime += dt;
}

} // namespace morv
