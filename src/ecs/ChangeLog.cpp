#include "src/ecs/ChangeLog.h"

namespace ecs {

ChangeLog* ChangeLog::open_ = nullptr;

ChangeLog::ChangeLog() : outer_(open_) {
    open_ = this;
}

ChangeLog::~ChangeLog() {
    // Logs close in the reverse order they opened (they live on the stack).
    open_ = outer_;
}

void ChangeLog::append(std::int32_t id) {
    for (ChangeLog* log = this; log != nullptr; log = log->outer_) {
        log->ids_.push_back(id);
    }
}

} // namespace ecs
