#pragma once

// Approach: a target to walk towards. The aim point is the target's Pos plus
// `shift`, a point drawn once at random on a circle round the centre of the
// target's hit box, at the distance of the box's larger side; a target without
// a hit box is aimed at its Pos itself.

#include "src/ecs/Component.h"

#include "morv/geom/Vec.h"

#include <memory>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Approach : public ComponentOf<Approach, "ecs.components.Approach"> {
public:
    Approach(std::shared_ptr<Entity> entity, double min_radius);

    std::shared_ptr<Entity> entity;
    double min_radius;
    morv::geom::Vec shift;
};

} // namespace ecs::components
