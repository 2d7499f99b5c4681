#pragma once

// ProximityTrigger: calls `callback` every step for each registered entity that
// carries every class of `query` and a Pos within `proximity`. `callback` may be
// empty: the caller checks.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"

#include "morv/Fn.h"

#include <utility>

namespace ecs {
class Entity;
}

namespace ecs::components {

class ProximityTrigger : public ComponentOf<ProximityTrigger, "ecs.components.ProximityTrigger"> {
public:
    using Callback = morv::Fn<void(Entity&)>;

    ProximityTrigger(ComponentClasses query, double proximity, Callback callback)
        : query(std::move(query)), proximity(proximity), callback(std::move(callback)) {}

    ComponentClasses query;
    double proximity;
    Callback callback;
};

} // namespace ecs::components
