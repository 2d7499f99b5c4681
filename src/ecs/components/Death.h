#pragma once

// Death: a tag: the entity's health has run out. Added by the health system; the game acts on it
// through listeners.

#include "src/ecs/Component.h"

namespace ecs::components {

class Death : public ComponentOf<Death, "ecs.components.Death"> {};

} // namespace ecs::components
