#pragma once

// Timer: a repeating countdown calling `onComplete` each time it runs out.
// Without a given time the first call comes after one interval. `onComplete`
// may be empty: the caller checks.

#include "src/ecs/Component.h"

#include "morv/Fn.h"

#include <optional>
#include <utility>

namespace ecs::components {

class Timer : public ComponentOf<Timer, "ecs.components.Timer"> {
public:
    Timer(double interval, std::optional<double> time, morv::Fn<void()> onComplete)
        : interval(interval), time(time.value_or(interval)), onComplete(std::move(onComplete)) {}

    double interval;
    double time;
    morv::Fn<void()> onComplete;
};

} // namespace ecs::components
