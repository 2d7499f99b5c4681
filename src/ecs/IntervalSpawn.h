#pragma once

// IntervalSpawn: spawns the entities `fn` makes every `interval` seconds; `time`
// starts at `interval`, so the first spawn comes in the first pass. `fn` may be
// empty: the caller checks.

#include "src/ecs/Component.h"

#include "morv/Fn.h"

#include <memory>
#include <utility>
#include <vector>

namespace ecs {

class Entity;

class IntervalSpawn : public ComponentOf<IntervalSpawn, "ecs.IntervalSpawn"> {
public:
    using Spawner = morv::Fn<std::vector<std::shared_ptr<Entity>>()>;

    IntervalSpawn(double interval, Spawner fn)
        : interval(interval), time(interval), fn(std::move(fn)) {}

    double interval;
    double time;
    Spawner fn;
};

} // namespace ecs
