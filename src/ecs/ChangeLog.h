#pragma once

// ChangeLog: while open, the IDs of the entities whose components or
// registration change, in the order the changes happen (an ID may repeat).
// A pass that calls outside code (a callback stored in a component) opens one
// to learn afterwards which entities that code touched, without looking at all
// of them. Logs may be open inside each other; every open log hears every
// change. An ID says nothing of whether its entity still exists.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ecs {

class ChangeLog {
public:
    ChangeLog();
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    const std::vector<std::int32_t>& ids() const { return ids_; }
    void clear() { ids_.clear(); }

    // Called by the entities and engines for every change.
    static void note(std::int32_t id) {
        if (open_ != nullptr) {
            open_->append(id);
        }
    }

private:
    void append(std::int32_t id);

    // The innermost open log; each knows the one it was opened in.
    static ChangeLog* open_;
    ChangeLog* outer_;
    std::vector<std::int32_t> ids_;
};

} // namespace ecs
