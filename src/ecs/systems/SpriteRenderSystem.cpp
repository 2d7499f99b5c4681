#include "src/ecs/systems/SpriteRenderSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"

#include "morv/FrameBuffer.h"
#include "morv/Sprite.h"

#include <cstdint>
#include <utility>

namespace ecs::systems {

using components::Pos;
using components::Sprite;
using components::SpriteRender;

namespace {

// Puts the frame buffer's scroll back however the drawing ends.
class ScrollKeeper {
public:
    explicit ScrollKeeper(morv::FrameBuffer& target)
        : target_(target), x_(target.scrollX), y_(target.scrollY) {}
    ~ScrollKeeper() {
        target_.scrollX = x_;
        target_.scrollY = y_;
    }
    ScrollKeeper(const ScrollKeeper&) = delete;
    ScrollKeeper& operator=(const ScrollKeeper&) = delete;

    std::int32_t x() const { return x_; }
    std::int32_t y() const { return y_; }

private:
    morv::FrameBuffer& target_;
    const std::int32_t x_;
    const std::int32_t y_;
};

} // namespace

SpriteRenderSystem::SpriteRenderSystem(std::shared_ptr<const morv::SpriteMap> sprites)
    : RenderSystem(classes<Pos, SpriteRender>()), sprites(std::move(sprites)) {}

void SpriteRenderSystem::render(morv::FrameBuffer& target) {
    // The sprite map may change between passes, not within one.
    looked_ = false;
    inPass_ = true;
    struct Done {
        bool& inPass;
        ~Done() { inPass = false; }
    } done{inPass_};
    RenderSystem::render(target);
}

void SpriteRenderSystem::renderEntity(Entity& e, morv::FrameBuffer& target) {
    const Sprite* const sprite = e.peek<Sprite>();
    const Pos* const pos = e.peek<Pos>();
    // A member stripped through another engine is still listed here.
    if (!sprite || !pos || !sprites || !e.has<SpriteRender>()) {
        return;
    }
    // Most members of a pass show the sprite the one before showed.
    if (!inPass_ || !looked_ || sprite->sprite != lookedUp_) {
        const auto found = sprites->find(sprite->sprite);
        lookedUp_ = sprite->sprite;
        found_ = found != sprites->end() ? found->second.get() : nullptr;
        looked_ = true;
    }
    if (found_ == nullptr) {
        return;
    }
    const ScrollKeeper scroll(target);
    target.scrollX = 0;
    target.scrollY = 0;
    // Flipped like the units on the map; no sprite drawn here is flipped in
    // the game.
    morv::SpriteOptions options;
    options.flipX = sprite->flip.x;
    options.flipY = sprite->flip.y;
    morv::Sprite::sprite_pivot_xy(target, *found_, scroll.x() + pos->x, scroll.y() + pos->y,
                                  &options, sprite->pivot ? sprite->pivot->x : 0.5,
                                  sprite->pivot ? sprite->pivot->y : 0.5);
}

} // namespace ecs::systems
