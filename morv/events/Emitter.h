#pragma once

// Emitter: an ordered listener list. emit() walks the live list by position,
// re-reading its length at every step: a listener added during an emit is
// called in the same emit, and a removal at or before the current position
// makes the walk skip the entry after it.
//
// A Listener has an identity used by disregard(): a listener made from a
// callable equals only its own copies; one made with Listener::bind(object,
// &Class::method) equals every other binding of that method to that object.
// Each call holds its own reference to the callable, so a listener that
// changes the list (or disregards itself) is never destroyed while it runs.

#include "morv/Error.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace morv::events {

template <class Event>
class Emitter {
public:
    class Listener {
    public:
        using Callback = std::function<void(const Event&)>;

        Listener() = default;

        template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Listener> &&
                 std::is_invocable_v<std::decay_t<F>&, const Event&>) Listener(F&& f) {
            Callback callback(std::forward<F>(f));
            if (callback) {
                fn_ = std::make_shared<const Callback>(std::move(callback));
            }
        }

        template <class T, class M>
        static Listener bind(T* object, M method) {
            static_assert(std::is_member_function_pointer_v<M>);
            Listener listener([object, method](const Event& e) { (object->*method)(e); });
            listener.object_ = object;
            static_assert(sizeof(M) <= sizeof(MethodBytes));
            std::memcpy(listener.method_.data(), &method, sizeof(M));
            listener.methodSize_ = sizeof(M);
            return listener;
        }

        bool operator==(const Listener& other) const {
            if (methodSize_ != 0 || other.methodSize_ != 0) {
                return object_ == other.object_ && methodSize_ == other.methodSize_ &&
                       std::memcmp(method_.data(), other.method_.data(), methodSize_) == 0;
            }
            return fn_ == other.fn_;
        }

        explicit operator bool() const { return fn_ != nullptr; }

    private:
        friend class Emitter;
        using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

        std::shared_ptr<const Callback> fn_;
        const void* object_ = nullptr;
        MethodBytes method_{};
        size_t methodSize_ = 0;
    };

    Emitter() = default;
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;
    virtual ~Emitter() = default;

    // Appends the listener and returns it, for a later disregard().
    Listener listen(Listener listener) {
        listeners.push_back(listener);
        return listener;
    }

    void disregard(const Listener& listener) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (*it == listener) {
                listeners.erase(it);
                return;
            }
        }
    }

    void emit(const Event& event) {
        for (size_t i = 0; i < listeners.size(); ++i) {
            std::shared_ptr<const typename Listener::Callback> fn = listeners[i].fn_;
            if (!fn) {
                throw Error(NULL_FUNCTION_POINTER);
            }
            (*fn)(event);
        }
    }

    std::vector<Listener> listeners;
};

} // namespace morv::events
