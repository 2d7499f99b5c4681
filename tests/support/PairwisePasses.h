#pragma once

// Pairwise<S>: the system S whose pass is the plain walk over its members,
// each visit (S's updateEntity) testing every other member. The hit and
// collision systems narrow that walk with a broad phase; this is the
// reference their passes must match call for call.

#include "src/ecs/UpdateSystem.h"

namespace test {

template <class S>
class Pairwise : public S {
public:
    using S::S;

    void update(double dt) override { ecs::UpdateSystem::update(dt); }
};

} // namespace test
