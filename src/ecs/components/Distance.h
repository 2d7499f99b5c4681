#pragma once

// Distance: how far a projectile has travelled and may travel (none: no limit).

#include "src/ecs/Component.h"

#include <optional>

namespace ecs::components {

class Distance : public ComponentOf<Distance, "ecs.components.Distance"> {
public:
    explicit Distance(double traveled = 0, std::optional<double> max = std::nullopt)
        : traveled(traveled), max(max) {}

    double traveled;
    std::optional<double> max;
};

} // namespace ecs::components
