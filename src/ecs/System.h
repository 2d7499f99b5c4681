#pragma once

// System: the base of every system. A system needs a list of component
// classes; an entity registered with its engine is a member exactly when, at
// its last proposal, it had all of them. Concrete systems derive from
// UpdateSystem or RenderSystem, never from System directly.

#include "src/ecs/ComponentKey.h"
#include "src/ecs/EngineLink.h"
#include "src/ecs/Entity.h"
#include "src/ecs/EntityMap.h"

#include <cstdint>
#include <memory>

namespace ecs {

class Engine;

class System {
public:
    virtual ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Does nothing unless a system overrides it.
    virtual void shutdown() {}

    // The membership test: whether `e` is now a member.
    bool propose(const std::shared_ptr<Entity>& e);
    // Takes `e` out of the members, if it is one.
    void remove(Entity& e);

    const ComponentClasses& need_cmps() const { return needCmps_; }
    // The members, in ID order.
    const EntityMap& ent_map() const { return members_; }
    // Whether `e` is a member: ent_map().contains(e.ID), without the search.
    bool isMember(const Entity& e) const { return e.memberOf_.test(number_); }
    // The engine the system was registered with last; null before that or once
    // that engine no longer exists.
    Engine* engine() const { return link_ ? link_->engine : nullptr; }

    // How many proposals the system has received (a diagnostic count).
    std::uint64_t proposals() const { return proposals_; }

private:
    friend class Engine;
    friend class UpdateSystem;
    friend class RenderSystem;

    enum class Kind { UPDATE, RENDER };
    System(Kind kind, ComponentClasses needs);

    // propose for an entity held by the engine; a share is taken only when it
    // joins.
    bool proposeEntity(Entity& e);

    Kind kind_;
    ComponentClasses needCmps_;
    // Needs with a key index below 64 as one mask, the others listed.
    std::uint64_t needMask_ = 0;
    ComponentClasses needsBeyondMask_;
    EntityMap members_;
    // The system's number in its members' MemberBits; reused once it is destroyed.
    std::uint32_t number_;
    std::shared_ptr<EngineLink> link_;
    std::uint64_t proposals_ = 0;
};

} // namespace ecs
