/*
 * Keeps the registered entities in an EntityMap and the systems in two lists by kind. Each
 * system's members stay current through proposals: every registered entity is proposed when the
 * system is added, and an entity is proposed to every system each time it is added or re-proposed.
 * Entities and systems reach the engine through the shared EngineLink, which the destructor
 * clears.
 */
#include "src/ecs/Engine.h"

#include "src/ecs/ChangeLog.h"
#include "src/ecs/Entity.h"
#include "src/ecs/RenderSystem.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/System.h"
#include "src/ecs/UpdateSystem.h"

#include <algorithm>
#include <cstddef>

namespace ecs {

Engine::Engine() : link_(std::make_shared<EngineLink>(EngineLink{this})) {}

Engine::~Engine() {
    // Entities and systems that outlive the engine still hold the link; clearing it makes their
    // engine() null instead of dangling.
    link_->engine = nullptr;
}

void Engine::shutdown() {
    for (std::size_t i = 0; i < updateSystems_.size(); ++i) {
        // The copied share keeps the system alive if its own call removes it from the list; the
        // length is read again at each step, so a system added mid-pass still runs.
        const std::shared_ptr<UpdateSystem> s = updateSystems_[i];
        s->shutdown();
    }
    for (std::size_t i = 0; i < renderSystems_.size(); ++i) {
        const std::shared_ptr<RenderSystem> s = renderSystems_[i];
        s->shutdown();
    }
}

void Engine::addSystems(const std::vector<std::shared_ptr<System>>& systems) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const std::shared_ptr<System> s = systems[i];
        if (!s) {
            continue;
        }
        if (s->kind_ == System::Kind::UPDATE) {
            updateSystems_.push_back(std::static_pointer_cast<UpdateSystem>(s));
        } else {
            renderSystems_.push_back(std::static_pointer_cast<RenderSystem>(s));
        }
        // A snapshot keeps the walk well defined if the map changes meanwhile.
        const Snapshot registered(entities_);
        for (Entity& e : registered) {
            s->proposeEntity(e);
        }
        s->link_ = link_;
    }
}

namespace {

template <class List>
void eraseFirst(List& list, const System* s) {
    // Matches by address and erases one item, so a system listed twice needs two removals.
    const auto found =
        std::find_if(list.begin(), list.end(), [s](const auto& item) { return item.get() == s; });
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

void Engine::removeSystems(const std::vector<std::shared_ptr<System>>& systems) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
        const std::shared_ptr<System> s = systems[i];
        if (!s) {
            continue;
        }
        if (s->kind_ == System::Kind::UPDATE) {
            eraseFirst(updateSystems_, s.get());
        } else {
            eraseFirst(renderSystems_, s.get());
        }
    }
}

void Engine::addEntities(const std::vector<std::shared_ptr<Entity>>& ents) {
    for (std::size_t i = 0; i < ents.size(); ++i) {
        const std::shared_ptr<Entity> e = ents[i];
        if (e) {
            addEntity(e);
        }
    }
}

void Engine::addEntity(const std::shared_ptr<Entity>& e) {
    ChangeLog::note(e->ID);
    // Returns false for an entity already registered, which is then only proposed again to each
    // system.
    entities_.insert(e);
    // Proposals call no outside code, so the lists cannot change meanwhile.
    for (const auto& s : updateSystems_) {
        s->proposeEntity(*e);
    }
    for (const auto& s : renderSystems_) {
        s->proposeEntity(*e);
    }
    e->link_ = link_;
}

void Engine::removeEntities(const std::vector<std::shared_ptr<Entity>>& ents) {
    for (std::size_t i = 0; i < ents.size(); ++i) {
        const std::shared_ptr<Entity> e = ents[i];
        // Entities not registered here are skipped, so they are neither noted nor taken out of any
        // system.
        if (!e || !entities_.erase(e->ID)) {
            continue;
        }
        ChangeLog::note(e->ID);
        for (const auto& s : updateSystems_) {
            s->remove(*e);
        }
        for (const auto& s : renderSystems_) {
            s->remove(*e);
        }
        // With the link cleared, engine() is null, so later component changes re-propose the
        // entity nowhere.
        e->link_.reset();
    }
}

std::vector<std::shared_ptr<Entity>> Engine::query(const ComponentClasses& cmps,
                                                   const Filter& filter) {
    std::vector<std::shared_ptr<Entity>> result;
    const Snapshot registered(entities_);
    for (Entity& e : registered) {
        if (e.has_all(cmps) && (!filter || filter(e))) {
            // The map holds a shared_ptr to every registered entity, so shared_from_this finds a
            // share.
            result.push_back(e.shared_from_this());
        }
    }
    return result;
}

void Engine::update(double dt) {
    for (std::size_t i = 0; i < updateSystems_.size(); ++i) {
        const std::shared_ptr<UpdateSystem> s = updateSystems_[i];
        s->update(dt);
    }
}

void Engine::render(morv::FrameBuffer& target) {
    for (std::size_t i = 0; i < renderSystems_.size(); ++i) {
        const std::shared_ptr<RenderSystem> s = renderSystems_[i];
        s->render(target);
    }
}

} // namespace ecs
