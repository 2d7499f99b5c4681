#pragma once

// StayOnMap: a free mover that the movement system keeps on the map, with
// its body (half_width and half_height either side of its position) inside
// the map's rectangle. Walls do not hold it; the edges do.

#include "src/ecs/Component.h"

namespace ecs::components {

class StayOnMap : public ComponentOf<StayOnMap, "ecs.components.StayOnMap"> {
public:
    StayOnMap(double half_width, double half_height)
        : half_width(half_width), half_height(half_height) {}

    double half_width;
    double half_height;
};

} // namespace ecs::components
