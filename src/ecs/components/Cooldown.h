#pragma once

// Cooldown: seconds before the owner may act again, counted down to 0.

#include "src/ecs/Component.h"

namespace ecs::components {

class Cooldown : public ComponentOf<Cooldown, "ecs.components.Cooldown"> {
public:
    explicit Cooldown(double time) : time(time) {}

    double time;
};

} // namespace ecs::components
