#pragma once

// Render: an entity that draws itself; `fn` is called once per frame with the
// frame buffer being drawn. It may be empty: the caller checks.

#include "src/ecs/Component.h"

#include "morv/Fn.h"

#include <utility>

namespace morv {
class FrameBuffer;
}

namespace ecs::components {

class Render : public ComponentOf<Render, "ecs.components.Render"> {
public:
    using DrawFunction = morv::Fn<void(morv::FrameBuffer&)>;

    explicit Render(DrawFunction fn) : fn(std::move(fn)) {}

    DrawFunction fn;
};

} // namespace ecs::components
