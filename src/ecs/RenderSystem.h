#pragma once

// RenderSystem: a system run once per frame by the engine's render, drawing
// into the frame buffer it is handed. Its pass visits each member of a
// snapshot once, like an update pass.

#include "src/ecs/System.h"

namespace morv {
class FrameBuffer;
}

namespace ecs {

class Entity;

class RenderSystem : public System {
public:
    explicit RenderSystem(ComponentClasses needs);

    // Does nothing; the render systems override it.
    virtual void renderEntity(Entity& e, morv::FrameBuffer& target);
    // The render pass: renderEntity for each member of a snapshot.
    virtual void render(morv::FrameBuffer& target);
};

} // namespace ecs
