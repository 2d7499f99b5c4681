#pragma once

// Reposition: an eased move from `from` (a copy taken at construction) to `to`
// (shared) over `time` seconds, then `cb`, which may be empty: the caller checks.

#include "src/ecs/Component.h"
#include "src/ecs/components/Pos.h"

#include "morv/Fn.h"

#include <memory>
#include <utility>

namespace ecs::components {

class Reposition : public ComponentOf<Reposition, "ecs.components.Reposition"> {
public:
    Reposition(const std::shared_ptr<Pos>& from, std::shared_ptr<Pos> to, double time,
               morv::Fn<void()> cb)
        : from(from ? from->clone() : nullptr), to(std::move(to)), time(time), cb(std::move(cb)) {}

    std::shared_ptr<Pos> from;
    std::shared_ptr<Pos> to;
    double time;
    double current_time = 0;
    morv::Fn<void()> cb;
};

} // namespace ecs::components
