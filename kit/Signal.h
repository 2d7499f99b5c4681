#pragma once

// Signal: a list of listeners called in the order they subscribed, as the
// preloader's progress and completion. A listener added during a dispatch is
// first called by the next one; a listener removed during a dispatch is not
// called again, also when the signal itself is destroyed by a listener.

#include "kit/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

template <class... Args>
class Signal {
public:
    using Id = std::uint64_t;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (const auto& entry : entries_) {
            entry->removed = true;
        }
    }

    Id add(std::function<void(Args...)> listener) {
        if (!listener) {
            throw Error("A listener must not be empty");
        }
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->call = std::move(listener);
        entries_.push_back(entry);
        return entry->id;
    }

    bool remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    bool empty() const { return entries_.empty(); }

    void dispatch(Args... args) {
        // The snapshot keeps every listener alive for its call.
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (!entry->removed) {
                entry->call(args...);
            }
        }
    }

private:
    struct Entry {
        Id id = 0;
        std::function<void(Args...)> call;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

} // namespace kit
