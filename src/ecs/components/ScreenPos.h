#pragma once

// ScreenPos: where the camera holds the followed entity, as a fraction of the
// screen height from the top.

#include "src/ecs/Component.h"

namespace ecs::components {

class ScreenPos : public ComponentOf<ScreenPos, "ecs.components.ScreenPos"> {
public:
    explicit ScreenPos(double value) : value(value) {}

    double value;
};

} // namespace ecs::components
