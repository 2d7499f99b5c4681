#pragma once

// Invader: a tag carried by the hireable units, live or replayed; enemies search for it.

#include "src/ecs/Component.h"

namespace ecs::components {

class Invader : public ComponentOf<Invader, "ecs.components.Invader"> {};

} // namespace ecs::components
