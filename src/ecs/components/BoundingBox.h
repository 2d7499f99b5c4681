#pragma once

// BoundingBox: the visible extent of the entity, its top-left corner relative to
// its Pos.

#include "src/ecs/Component.h"

namespace ecs::components {

class BoundingBox : public ComponentOf<BoundingBox, "ecs.components.BoundingBox"> {
public:
    BoundingBox(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    double x;
    double y;
    double width;
    double height;
};

} // namespace ecs::components
