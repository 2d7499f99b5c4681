#pragma once

// EventDispatcher: listeners by event type, called in the order they
// subscribed, on the main thread. There is no capture or bubbling: an event
// reaches the listeners of the object it is dispatched on. A listener added
// during a dispatch is first called by the next dispatch; one removed during a
// dispatch is not called again, also when a listener destroys the dispatcher.
//
// A Subscription is the handle of one listener for an object that listens
// for less long than the dispatcher lives: it takes its listener off when it
// goes, and is safe to drop after the dispatcher has gone.

#include "kit/Error.h"
#include "kit/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit {

using ListenerId = std::uint64_t;

class Subscription;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Subscribes listener to events of the type. With E a subclass of Event, the
    // listener takes a const E& and is called only for events of that class:
    //   stage.addEventListener<KeyboardEvent>(KeyboardEvent::KEY_DOWN,
    //                                        [](const KeyboardEvent& e) { ... });
    // Returns the id that removeEventListener takes.
    template <class E = Event, class F>
    ListenerId addEventListener(std::string type, F&& listener) {
        static_assert(std::is_base_of_v<Event, E>, "listeners take kit events");
        std::function<void(const E&)> call(std::forward<F>(listener));
        if (!call) {
            throw Error("A listener must not be empty");
        }
        if constexpr (std::is_same_v<E, Event>) {
            return add(std::move(type), std::move(call));
        } else {
            return add(std::move(type), [call = std::move(call)](const Event& event) {
                if (const auto* typed = dynamic_cast<const E*>(&event)) {
                    call(*typed);
                }
            });
        }
    }

    // addEventListener, with the listener's handle.
    template <class E = Event, class F>
    [[nodiscard]] Subscription subscribe(std::string type, F&& listener);

    bool removeEventListener(std::string_view type, ListenerId id);
    bool hasEventListener(std::string_view type) const;
    void dispatchEvent(const Event& event);

private:
    friend class Subscription;

    struct Entry {
        ListenerId id = 0;
        std::string type;
        std::function<void(const Event&)> call;
        bool removed = false;
        // Null once the listener is off or the dispatcher is gone.
        EventDispatcher* owner = nullptr;
    };

    ListenerId add(std::string type, std::function<void(const Event&)> call);

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            entry_ = std::move(other.entry_);
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    // Takes the listener off, if it is still on; the handle is empty after.
    void cancel();
    // Whether the listener is still on its dispatcher.
    bool active() const;

private:
    friend class EventDispatcher;
    explicit Subscription(std::weak_ptr<EventDispatcher::Entry> entry) : entry_(std::move(entry)) {}

    std::weak_ptr<EventDispatcher::Entry> entry_;
};

template <class E, class F>
Subscription EventDispatcher::subscribe(std::string type, F&& listener) {
    addEventListener<E>(std::move(type), std::forward<F>(listener));
    return Subscription(entries_.back());
}

} // namespace kit
