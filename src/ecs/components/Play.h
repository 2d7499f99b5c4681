#pragma once

// Play: replays a recording (shared, not copied), one frame entry per engine
// update, that is per step of the level; `next` is the entry applied next.

#include "src/ecs/Component.h"
#include "src/ecs/components/Update.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace ecs::components {

class Play : public ComponentOf<Play, "ecs.components.Play"> {
public:
    explicit Play(std::shared_ptr<Recording> data) : data(std::move(data)) {}

    std::shared_ptr<Recording> data;
    std::int32_t next = 0;
};

} // namespace ecs::components
