#pragma once

// Remove: a tag asking the removal system to take the entity out of its engine.

#include "src/ecs/Component.h"

namespace ecs::components {

class Remove : public ComponentOf<Remove, "ecs.components.Remove"> {};

} // namespace ecs::components
