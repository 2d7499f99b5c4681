#pragma once

// Pos: the entity's position in level pixels. Pos objects may be shared between
// entities (the player's position marker holds the unit's own). `prev` is the
// position before the tile-map collision system's last step, if it made one.

#include "src/ecs/Component.h"

#include "morv/geom/Vec.h"

#include <memory>
#include <optional>
#include <string>

namespace ecs::components {

class Pos : public ComponentOf<Pos, "ecs.components.Pos"> {
public:
    explicit Pos(double x = 0, double y = 0) : x(x), y(y) {}

    // A new Pos at the same place, without a `prev`.
    std::shared_ptr<Pos> clone() const { return std::make_shared<Pos>(x, y); }
    // "x: 12.5, y: 3": each number as %.15g writes it.
    std::string toString() const;

    double x;
    double y;
    std::optional<morv::geom::Vec> prev;
};

} // namespace ecs::components
