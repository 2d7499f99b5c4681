#pragma once

// Collision: a round body for the entity-against-entity collision test, centred
// on the entity's Pos plus `shift`. A given shift is shared, not copied.
// `callback` gets the other entity; it may be empty: the caller checks.

#include "src/ecs/Component.h"

#include "morv/Fn.h"
#include "morv/geom/Vec.h"

#include <memory>
#include <utility>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Collision : public ComponentOf<Collision, "ecs.components.Collision"> {
public:
    using Callback = morv::Fn<void(Entity&)>;

    explicit Collision(double radius, std::shared_ptr<morv::geom::Vec> shift = nullptr,
                       Callback callback = nullptr)
        : radius(radius), shift(shift ? std::move(shift) : std::make_shared<morv::geom::Vec>()),
          callback(std::move(callback)) {}

    double radius;
    std::shared_ptr<morv::geom::Vec> shift;
    Callback callback;
};

} // namespace ecs::components
