#pragma once

// Closest: keeps the nearest registered entity carrying every class of `query`
// within `min_radius` (an upper bound) as `target`, and reports each change to
// `onChange` (also a change to none). `onChange` may be empty: the caller checks.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"

#include "morv/Fn.h"

#include <memory>
#include <utility>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Closest : public ComponentOf<Closest, "ecs.components.Closest"> {
public:
    using OnChange = morv::Fn<void(const std::shared_ptr<Entity>&)>;

    Closest(double min_radius, ComponentClasses query, OnChange onChange)
        : min_radius(min_radius), query(std::move(query)), onChange(std::move(onChange)) {}

    double min_radius;
    ComponentClasses query;
    std::shared_ptr<Entity> target;
    OnChange onChange;
};

} // namespace ecs::components
