#pragma once

// Engine: the entities registered with a level, its update and render systems,
// and every system's member set, kept equal at once to the registered entities
// that have all the components the system needs. Every call may be made from
// inside a pass, a listener, a filter or a component's callback; passes and
// queries walk snapshots (see Snapshot), so they stay well defined.
//
// An entity may be registered with two engines at once (the replayed units of
// earlier attempts are); its `engine` names the last one, and only that engine
// re-proposes it when its components change.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"
#include "src/ecs/EngineLink.h"
#include "src/ecs/EntityMap.h"

#include "morv/Fn.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace morv {
class FrameBuffer;
}

namespace ecs {

class Entity;
class System;
class UpdateSystem;
class RenderSystem;

class Engine {
public:
    using Filter = morv::Fn<bool(Entity&)>;

    Engine();
    // Entities and systems that outlive the engine see a null `engine`.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A flag that nothing reads.
    bool debug = true;

    // shutdown() of every update system, then of every render system.
    void shutdown();
    // Registers each system (in its list by kind) and proposes every registered
    // entity to it. A system registered twice runs twice per update.
    void addSystems(const std::vector<std::shared_ptr<System>>& systems);
    // Takes the first occurrence of each out of its list.
    void removeSystems(const std::vector<std::shared_ptr<System>>& systems);
    // Registers or re-proposes each entity.
    void addEntities(const std::vector<std::shared_ptr<Entity>>& ents);
    // Unregisters each registered entity: out of every system at once, its
    // `engine` cleared.
    void removeEntities(const std::vector<std::shared_ptr<Entity>>& ents);

    // The registered entities that have every listed class and pass the filter
    // (called only for those that have them all), in ID order.
    std::vector<std::shared_ptr<Entity>> query(const ComponentClasses& cmps,
                                               const Filter& filter = nullptr);
    template <ComponentClass... Ts>
    std::vector<std::shared_ptr<Entity>> query(const Filter& filter = nullptr) {
        return query(classes<Ts...>(), filter);
    }

    // update(dt) of every update system, in registration order.
    void update(double dt);
    // render(target) of every render system, in registration order.
    void render(morv::FrameBuffer& target);

    const std::vector<std::shared_ptr<UpdateSystem>>& update_systems() const {
        return updateSystems_;
    }
    const std::vector<std::shared_ptr<RenderSystem>>& render_systems() const {
        return renderSystems_;
    }
    std::int32_t ent_cnt() const { return static_cast<std::int32_t>(entities_.size()); }
    // The registered entities, in ID order.
    const EntityMap& ent_map() const { return entities_; }

private:
    friend class Entity;

    // One step of addEntities: registers or re-proposes `e`.
    void addEntity(const std::shared_ptr<Entity>& e);

    std::vector<std::shared_ptr<UpdateSystem>> updateSystems_;
    std::vector<std::shared_ptr<RenderSystem>> renderSystems_;
    EntityMap entities_;
    std::shared_ptr<EngineLink> link_;
};

} // namespace ecs
