/*
 * A first-in, first-out deque; runPending runs only as many tasks as were queued when it began.
 */
#include "kit/MainQueue.h"

namespace kit {

void MainQueue::post(std::function<void()> task) {
    tasks_.push_back(std::move(task));
}

void MainQueue::runPending() {
    for (std::size_t count = tasks_.size(); count > 0 && !tasks_.empty(); --count) {
        // Popped before running, so a task that throws is not run again.
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        task();
    }
}

} // namespace kit
