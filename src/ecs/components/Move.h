#pragma once

// Move: a tag: the plain movement system moves the entity along its Direction.

#include "src/ecs/Component.h"

namespace ecs::components {

class Move : public ComponentOf<Move, "ecs.components.Move"> {};

} // namespace ecs::components
