/*
 * From the Direction, picks either the horizontal or the vertical sprite name of the DirectSprite
 * and sets both flip flags to match. A zero Direction returns before anything changes.
 */
#include "src/ecs/systems/DirectSpriteSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/DirectSprite.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Sprite.h"

#include <string>

namespace ecs::systems {

using components::Direction;
using components::DirectSprite;
using components::Sprite;

namespace {

// Assigning only on a change keeps a steady heading free of string copies.
void show(std::string& sprite, const std::string& name) {
    if (sprite != name) {
        sprite = name;
    }
}

} // namespace

DirectSpriteSystem::DirectSpriteSystem()
    : UpdateSystem(classes<Sprite, Direction, DirectSprite>()) {}

void DirectSpriteSystem::updateEntity(Entity& e, double) {
    Sprite* const sprite = e.peek<Sprite>();
    const Direction* const dir = e.peek<Direction>();
    const DirectSprite* const ds = e.peek<DirectSprite>();
    if (!sprite || !dir || !ds) {
        return;
    }
    if (dir->dx == 0 && dir->dy == 0) {
        return;
    }
    // Only a purely vertical move (dx of 0) uses ver. Any sideways part, as in (-1,1), uses hor,
    // mirrored on x. Each branch clears the flip of the other axis.
    if (dir->dx == 0) {
        show(sprite->sprite, ds->ver);
        sprite->flip.y = dir->dy > 0;
        sprite->flip.x = false;
    } else {
        show(sprite->sprite, ds->hor);
        sprite->flip.y = false;
        sprite->flip.x = dir->dx < 0;
    }
}

} // namespace ecs::systems
