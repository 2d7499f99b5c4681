#pragma once

// SpriteRenderSystem: draws the sprites of entities shown over the whole map
// (SpriteRender), at their level positions. The sprite drawing clips against
// the frame buffer before its scroll is added, so each sprite is drawn with
// the scroll folded into its position and the scroll set to 0 meanwhile.

#include "src/ecs/RenderSystem.h"

#include "morv/Rom.h"

#include <memory>
#include <string>

namespace ecs::systems {

class SpriteRenderSystem : public RenderSystem {
public:
    explicit SpriteRenderSystem(std::shared_ptr<const morv::SpriteMap> sprites);

    const std::shared_ptr<const morv::SpriteMap> sprites;

    void render(morv::FrameBuffer& target) override;
    void renderEntity(Entity& e, morv::FrameBuffer& target) override;

private:
    // The sprite of the name last looked up in this pass (null for none).
    bool inPass_ = false;
    bool looked_ = false;
    std::string lookedUp_;
    const morv::Sprite* found_ = nullptr;
};

} // namespace ecs::systems
