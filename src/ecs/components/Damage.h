#pragma once

// Damage: a one-shot request to lower the entity's health, consumed by the
// damage system.

#include "src/ecs/Component.h"

namespace ecs::components {

class Damage : public ComponentOf<Damage, "ecs.components.Damage"> {
public:
    explicit Damage(double amount) : amount(amount) {}

    double amount;
};

} // namespace ecs::components
