#pragma once

// Health: the entity's life. `prev` is `current` as it was before the last
// damage; without a given current health the record starts full with prev 0.

#include "src/ecs/Component.h"

#include <optional>

namespace ecs::components {

class Health : public ComponentOf<Health, "ecs.components.Health"> {
public:
    explicit Health(double max, std::optional<double> current = std::nullopt)
        : max(max), current(current.value_or(max)), prev(current.value_or(0)) {}

    double max;
    double current;
    double prev;
};

} // namespace ecs::components
