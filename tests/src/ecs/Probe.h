#pragma once

// Probe systems for the framework tests: an update system that logs the IDs it
// visits and runs an optional hook on each, and a render system with no body.

#include "src/ecs/Entity.h"
#include "src/ecs/RenderSystem.h"
#include "src/ecs/UpdateSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ecs::testing {

class Probe : public UpdateSystem {
public:
    using Hook = std::function<void(Entity&)>;

    explicit Probe(ComponentClasses needs, Hook hook = nullptr)
        : UpdateSystem(std::move(needs)), hook(std::move(hook)) {}

    void updateEntity(Entity& e, double) override {
        visited.push_back(e.ID);
        if (hook) {
            hook(e);
        }
    }

    std::vector<std::int32_t> visited;
    Hook hook;
};

class RenderProbe : public RenderSystem {
public:
    using RenderSystem::RenderSystem;
};

inline std::vector<std::int32_t> ids(const std::vector<std::shared_ptr<Entity>>& ents) {
    std::vector<std::int32_t> out;
    for (const auto& e : ents) {
        out.push_back(e->ID);
    }
    return out;
}

inline std::vector<std::int32_t> memberIds(const System& s) {
    std::vector<std::int32_t> out;
    for (const auto& slot : s.ent_map()) {
        out.push_back(slot.id);
    }
    return out;
}

} // namespace ecs::testing
