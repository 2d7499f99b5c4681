#pragma once

// Collect: the entity is pulled to the level's collector, `speed` pixels a
// step, and handed over on arrival: `cb` gets the collector. `cb` may be
// empty: the caller checks.

#include "src/ecs/Component.h"

#include "morv/Fn.h"

#include <utility>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Collect : public ComponentOf<Collect, "ecs.components.Collect"> {
public:
    using Callback = morv::Fn<void(Entity&)>;

    explicit Collect(Callback cb) : cb(std::move(cb)) {}

    double speed = 0;
    Callback cb;
};

} // namespace ecs::components
