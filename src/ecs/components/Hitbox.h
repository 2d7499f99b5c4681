#pragma once

// Hitbox: a width x height rectangle centred on the entity's Pos plus `shift`,
// in the group `hit_group`, acting on boxes of the groups in `hits`. When it
// hits, `callback` gets the entity hit and the overlap; it may be empty: the
// caller checks.

#include "src/shared/HitGroup.h"
#include "src/ecs/Component.h"

#include "morv/Fn.h"
#include "morv/geom/Vec.h"

#include <utility>
#include <vector>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Hitbox : public ComponentOf<Hitbox, "ecs.components.Hitbox"> {
public:
    using Callback = morv::Fn<void(Entity&, double, double)>;

    Hitbox(HitGroup hit_group, std::vector<HitGroup> hits, double width, double height,
           double shiftX = 0, double shiftY = 0, Callback callback = nullptr)
        : shift{shiftX, shiftY}, callback(std::move(callback)), width(width), height(height),
          hit_group(hit_group), hits(std::move(hits)) {}

    morv::geom::Vec shift;
    Callback callback;
    double width;
    double height;
    HitGroup hit_group;
    std::vector<HitGroup> hits;
};

} // namespace ecs::components
