#pragma once

// walkPlain: the baseline of the framework benchmarks, a plain vector of
// entities walked with the system's own virtual body. Defined in a file of its
// own so the compiler cannot see the body and fold the loop away.

#include "src/ecs/Entity.h"
#include "src/ecs/UpdateSystem.h"

#include <vector>

namespace bench {

void walkPlain(ecs::UpdateSystem& system, const std::vector<ecs::Entity*>& entities, double dt);

} // namespace bench
