#pragma once

// HealthBar: seconds left to show the entity's health bar.

#include "src/ecs/Component.h"

namespace ecs::components {

class HealthBar : public ComponentOf<HealthBar, "ecs.components.HealthBar"> {
public:
    HealthBar() = default;

    double time = 0;
};

} // namespace ecs::components
