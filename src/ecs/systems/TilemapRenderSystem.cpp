/*
 * Holds the camera scroll for every tile layer and draws the layers in order through their
 * pictures, with member sprites after the "units" layer. The set_scroll methods push the camera
 * into each layer and into the system. render then leaves the frame buffer scrolled by the negated
 * camera, while sprites here are placed by subtracting the system's own scroll.
 */
#include "src/ecs/systems/TilemapRenderSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapMob.h"

#include "morv/Arith.h"
#include "morv/FrameBuffer.h"
#include "morv/Sprite.h"
#include "morv/Tilemap.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ecs::systems {

using components::Pos;
using components::Sprite;
using components::TilemapMob;

namespace {

// Null layers are skipped; no layers give 0. Layers of pixel heights 64 and 128 give 128.
std::int32_t tallest(const TilemapRenderSystem::Layers& layers) {
    std::int32_t height = 0;
    for (const auto& layer : layers) {
        if (layer) {
            height = std::max(height, layer->pixelHeight());
        }
    }
    return height;
}

} // namespace

// Depends on member order: height is computed from the parameter before it is moved into layers,
// and pictures_ is sized from the member, not the moved-from parameter.
TilemapRenderSystem::TilemapRenderSystem(Layers layers,
                                         std::shared_ptr<const morv::SpriteMap> sprites)
    : RenderSystem(classes<TilemapMob, Sprite>()), height(tallest(layers)),
      layers(std::move(layers)), sprites(std::move(sprites)), pictures_(this->layers.size()) {}

double TilemapRenderSystem::set_scrollX(double value) {
    for (const auto& layer : layers) {
        if (layer) {
            layer->scrollX = value;
        }
    }
    scroll.x = value;
    scrollX_ = value;
    return value;
}

double TilemapRenderSystem::set_scrollY(double value) {
    for (const auto& layer : layers) {
        if (layer) {
            layer->scrollY = value;
        }
    }
    scroll.y = value;
    scrollY_ = value;
    return value;
}

void TilemapRenderSystem::render(morv::FrameBuffer& target) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        if (!layer) {
            continue;
        }
        // pictures_[i] belongs to layers[i], the two vectors having the same size.
        pictures_[i].draw(target, *layer);
        // Layers after "units" draw over the sprites; a second layer of that name would draw them
        // again.
        if (layer->name == "units") {
            drawUnits(target);
        }
    }
    // -trunc(v) is trunc(-v); toInt keeps NaN and huge scrolls defined.
    target.scrollX = morv::toInt(-scrollX_);
    target.scrollY = morv::toInt(-scrollY_);
}

void TilemapRenderSystem::drawUnits(morv::FrameBuffer& target) const {
    if (!sprites) {
        return;
    }
    const Snapshot members(ent_map());
    for (Entity& e : members) {
        const auto sprite = e.get<Sprite>();
        const auto pos = e.get<Pos>();
        // A member stripped through another engine is still listed here.
        if (!sprite || !pos || !e.has<TilemapMob>()) {
            continue;
        }
        const auto found = sprites->find(sprite->sprite);
        // A missing name or a null sprite skips just that member.
        if (found == sprites->end() || !found->second) {
            continue;
        }
        morv::SpriteOptions options;
        options.flipX = sprite->flip.x;
        options.flipY = sprite->flip.y;
        const double pivotX = sprite->pivot ? sprite->pivot->x : 0.5;
        const double pivotY = sprite->pivot ? sprite->pivot->y : 0.5;
        // A member at x 100 with scrollX_ 40 is drawn at x 60.
        morv::Sprite::sprite_pivot_xy(target, *found->second, pos->x - scrollX_, pos->y - scrollY_,
                                      &options, pivotX, pivotY);
    }
}

} // namespace ecs::systems
