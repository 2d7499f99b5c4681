#pragma once

// Sprite: the cartridge sprite an entity shows, the point of it drawn at the
// entity's position (fractions of its size) and its mirroring.

#include "src/ecs/Component.h"

#include "morv/geom/Vec.h"

#include <memory>
#include <string>
#include <utility>

namespace ecs::components {

class Sprite : public ComponentOf<Sprite, "ecs.components.Sprite"> {
public:
    struct Flip {
        bool x = false;
        bool y = false;
    };

    // A given pivot is shared, not copied; without one the sprite is centred on a
    // pivot of its own.
    explicit Sprite(std::string sprite, std::shared_ptr<morv::geom::Vec> pivot = nullptr)
        : sprite(std::move(sprite)),
          pivot(pivot ? std::move(pivot)
                      : std::make_shared<morv::geom::Vec>(morv::geom::Vec{0.5, 0.5})) {}

    std::string sprite;
    std::shared_ptr<morv::geom::Vec> pivot;
    Flip flip;
};

} // namespace ecs::components
