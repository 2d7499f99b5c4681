#pragma once

// Speed: pixels per second along the entity's Direction.

#include "src/ecs/Component.h"

namespace ecs::components {

class Speed : public ComponentOf<Speed, "ecs.components.Speed"> {
public:
    explicit Speed(double value) : value(value) {}

    double value;
};

} // namespace ecs::components
