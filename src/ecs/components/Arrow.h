#pragma once

// Arrow: a line drawn from the entity's position back along its direction,
// `length` times the direction's length.

#include "src/ecs/Component.h"

namespace ecs::components {

class Arrow : public ComponentOf<Arrow, "ecs.components.Arrow"> {
public:
    explicit Arrow(double length) : length(length) {}

    double length;
};

} // namespace ecs::components
