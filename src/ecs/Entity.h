#pragma once

// Entity: a bag of components with an identity. Components are stored under
// their class key, at most one per class. While the entity is registered with
// an engine, every `add` re-proposes it to that engine once and every `remove`
// or `remove_cls` once per listed item, so the member sets of the engine's
// systems follow its components at once, also in the middle of a pass.
//
// Entities are shared objects (std::shared_ptr): engines, systems, recordings
// and components hold them. A callback stored in an entity's own component
// refers to the entity through an EntityRef, which does not keep it alive.

#include "src/ecs/Component.h"
#include "src/ecs/ComponentKey.h"
#include "src/ecs/ComponentMap.h"
#include "src/ecs/EngineLink.h"
#include "src/ecs/MemberBits.h"

#include "morv/Fn.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ecs {

class Engine;

class Entity : public std::enable_shared_from_this<Entity> {
public:
    using Listener = morv::Fn<void(const std::shared_ptr<Component>&)>;
    using ListenerMap = std::map<ComponentKey, std::vector<Listener>>;

    // Without a name the entity is named after its run-time class and its ID:
    // "Entity_7", "Knight_12".
    explicit Entity(std::optional<std::string> name = std::nullopt);
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // The entity's identity in every engine and system map; unique for the run.
    const std::int32_t ID;
    // The ID the next constructed entity receives.
    static std::int32_t next_id();
    // For tests and seeded runs: the next entity is ID `first`, 1 as in a new
    // process. Raises an error while any entity exists, whose ID a new one
    // could then take.
    static void reset_next_id(std::int32_t first = 1);

    // The full dotted class name of the run-time class; subclasses override it.
    virtual std::string_view className() const { return "ecs.Entity"; }
    std::string name() const;

    const ComponentMap& cmp_map() const { return cmps_; }
    const ListenerMap& add_listeners() const { return listeners_; }
    // The engine that registered the entity last; null once any engine holding
    // the entity has removed it, or once that engine no longer exists.
    Engine* engine() const { return link_ ? link_->engine : nullptr; }

    // Stores each component (replacing one of the same class), runs its class's
    // listeners, then re-proposes the entity once. Null components are skipped.
    Entity& add(const std::vector<std::shared_ptr<Component>>& cmps);

    std::shared_ptr<Component> get(ComponentKey key) const { return cmps_.get(key); }
    template <ComponentClass T>
    std::shared_ptr<T> get() const {
        return std::static_pointer_cast<T>(cmps_.get(T::classKey()));
    }
    // Observes the component without a share: for loops that only read it,
    // valid until the entity's component of that class is replaced or removed.
    template <ComponentClass T>
    T* peek() const {
        return static_cast<T*>(cmps_.peek(T::classKey()));
    }
    bool has(ComponentKey key) const { return cmps_.contains(key); }
    template <ComponentClass T>
    bool has() const {
        return cmps_.contains(T::classKey());
    }
    // Whether it holds a component of every class of the list (of none: yes).
    bool has_all(const ComponentClasses& classes) const {
        for (const ComponentKey key : classes) {
            if (!cmps_.contains(key)) {
                return false;
            }
        }
        return true;
    }

    // For each item, removes whatever is stored under its class, then
    // re-proposes the entity; an absent class still re-proposes.
    void remove(const std::vector<std::shared_ptr<Component>>& cmps);
    void remove_cls(const ComponentClasses& classes);
    template <ComponentClass... Ts>
    void remove_cls() {
        remove_cls(classes<Ts...>());
    }

    // Appends a listener called with every component of that class added later.
    void when_added(ComponentKey key, Listener f);
    // The typed form: `f` takes a std::shared_ptr<T>.
    template <ComponentClass T, class F>
    void when_added(F f) {
        when_added(T::classKey(), Listener([f = std::move(f)](const std::shared_ptr<Component>& c) {
                       f(std::static_pointer_cast<T>(c));
                   }));
    }

private:
    friend class Engine;
    friend class System;
    template <class T>
    friend class EntityRef;

    void notify(ComponentKey key, const std::shared_ptr<Component>& c);
    void repropose(const std::shared_ptr<Entity>& self);

    std::optional<std::string> name_;
    ListenerMap listeners_;
    ComponentMap cmps_;
    std::shared_ptr<EngineLink> link_;
    // The systems that list the entity as a member.
    MemberBits memberOf_;
    // Expires when the entity is destroyed; EntityRef watches it.
    std::shared_ptr<Entity*> alive_;
};

} // namespace ecs
