#pragma once

// Controller: the entity is steered by the player's controller; `one_axis` takes
// only purely horizontal or vertical directions (the tank).

#include "src/ecs/Component.h"

namespace ecs::components {

class Controller : public ComponentOf<Controller, "ecs.components.Controller"> {
public:
    explicit Controller(bool one_axis = false) : one_axis(one_axis) {}

    bool one_axis;
    // Nothing sets or reads it.
    bool flip_sprite = false;
};

} // namespace ecs::components
