/*
 * Listeners live as shared entries in subscription order, and Subscription handles reach the same
 * entries through weak pointers. Removal and destruction flag an entry removed and clear its
 * owner, so a dispatch in progress skips it and a later cancel finds nothing to take off.
 */
#include "kit/EventDispatcher.h"

namespace kit {

// Entries can outlive the dispatcher in a dispatch snapshot or a Subscription; a null owner keeps
// cancel from calling into this object after it is gone.
EventDispatcher::~EventDispatcher() {
    for (const auto& entry : entries_) {
        entry->removed = true;
        entry->owner = nullptr;
    }
}

ListenerId EventDispatcher::add(std::string type, std::function<void(const Event&)> call) {
    auto entry = std::make_shared<Entry>();
    // Ids start at 1 and are not reused within one dispatcher.
    entry->id = ++lastId_;
    entry->type = std::move(type);
    entry->call = std::move(call);
    entry->owner = this;
    entries_.push_back(std::move(entry));
    return lastId_;
}

bool EventDispatcher::removeEventListener(std::string_view type, ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Both must match: a right id with the wrong type removes nothing and returns false.
        if ((*it)->id == id && (*it)->type == type) {
            (*it)->removed = true;
            (*it)->owner = nullptr;
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    for (const auto& entry : entries_) {
        if (entry->type == type) {
            return true;
        }
    }
    return false;
}

void EventDispatcher::dispatchEvent(const Event& event) {
    // The snapshot keeps each listener alive during its call, whatever the
    // listener does to this dispatcher.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& entry : entries_) {
        if (entry->type == event.type()) {
            snapshot.push_back(entry);
        }
    }
    // Listeners added during this loop are not in the snapshot; those removed mid-loop are skipped
    // by their flag.
    for (const auto& entry : snapshot) {
        if (!entry->removed) {
            entry->call(event);
        }
    }
}

void Subscription::cancel() {
    if (const std::shared_ptr<EventDispatcher::Entry> entry = entry_.lock()) {
        if (entry->owner != nullptr) {
            entry->owner->removeEventListener(entry->type, entry->id);
        }
    }
    entry_.reset();
}

bool Subscription::active() const {
    const std::shared_ptr<EventDispatcher::Entry> entry = entry_.lock();
    return entry && entry->owner != nullptr;
}

} // namespace kit
