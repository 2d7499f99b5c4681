#pragma once

// Bullet: the shooter's shot, a single pixel that flies a short way straight
// up over walls and hurts the first enemies it touches. It is built without a
// position: the shooter adds its Pos and its "pew" Sound.
//
// Its hit box is in the units' group, so enemy boxes that hit units report it
// too; arrows that touch it stop there, the bullet flies on.

#include "src/ecs/Entity.h"

#include <string_view>

namespace morv {
class FrameBuffer;
}

namespace entities {

class Bullet : public ecs::Entity {
public:
    Bullet();

    std::string_view className() const override { return "entities.Bullet"; }

    // The hit box's callback: damages `other` and takes the bullet out. Every
    // enemy hit in the same frame is damaged.
    void onHit(ecs::Entity& other, double ox, double oy);
    // The Render function: one pixel at the bullet's level position.
    void draw(morv::FrameBuffer& target);
};

} // namespace entities
