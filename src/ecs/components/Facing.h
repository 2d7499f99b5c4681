#pragma once

// Facing: the last non-zero heading the controller gave the entity.

#include "src/ecs/Component.h"

#include <memory>

namespace ecs::components {

class Facing : public ComponentOf<Facing, "ecs.components.Facing"> {
public:
    explicit Facing(double x = 0, double y = 0) : x(x), y(y) {}

    std::shared_ptr<Facing> clone() const { return std::make_shared<Facing>(x, y); }

    double x;
    double y;
};

} // namespace ecs::components
