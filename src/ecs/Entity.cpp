/*
 * Gives each entity an ID from a file-wide counter and counts living entities, so the counter can
 * restart only when none exist. add, remove and remove_cls change the ComponentMap and then call
 * repropose, which hands the entity back to its linked engine so the systems' member sets follow.
 * Listeners registered by when_added run during add, right after their component is stored.
 */
#include "src/ecs/Entity.h"

#include "src/ecs/ChangeLog.h"
#include "src/ecs/Engine.h"

#include "morv/Error.h"

#include <cstddef>
#include <string>

namespace ecs {

namespace {

std::int32_t nextId = 1;
// Entities constructed and not yet destroyed.
std::int64_t living = 0;

std::int32_t takeId() {
    const std::int32_t id = nextId;
    // Wraps like a 32-bit counter instead of overflowing.
    nextId = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextId) + 1u);
    return id;
}

} // namespace

Entity::Entity(std::optional<std::string> name)
    : ID(takeId()), name_(std::move(name)), alive_(std::make_shared<Entity*>(this)) {
    ++living;
}

Entity::~Entity() {
    --living;
}

std::int32_t Entity::next_id() {
    return nextId;
}

void Entity::reset_next_id(std::int32_t first) {
    if (living != 0) {
        throw morv::Error("Entity IDs cannot start again: entities still exist (" +
                          std::to_string(living) + ")");
    }
    nextId = first;
}

std::string Entity::name() const {
    if (name_) {
        return *name_;
    }
    // With className "ecs.Entity" and ID 7 the name is "Entity_7"; a class name without a dot is
    // used whole.
    const std::string_view full = className();
    const std::size_t dot = full.rfind('.');
    std::string text(dot == std::string_view::npos ? full : full.substr(dot + 1));
    text += '_';
    text += std::to_string(ID);
    return text;
}

Entity& Entity::add(const std::vector<std::shared_ptr<Component>>& cmps) {
    ChangeLog::note(ID);
    // Keeps the entity alive through its listeners, which may unregister it.
    const std::shared_ptr<Entity> self = weak_from_this().lock();
    // By position, the length read again at each step: a listener may append.
    for (std::size_t i = 0; i < cmps.size(); ++i) {
        const std::shared_ptr<Component> c = cmps[i];
        if (!c) {
            continue;
        }
        const ComponentKey key = c->key();
        // Each component is stored before its listeners run, so they find it in the map.
        cmps_.set(key, c);
        notify(key, c);
    }
    repropose(self);
    return *this;
}

void Entity::remove(const std::vector<std::shared_ptr<Component>>& cmps) {
    ChangeLog::note(ID);
    const std::shared_ptr<Entity> self = weak_from_this().lock();
    for (std::size_t i = 0; i < cmps.size(); ++i) {
        if (const std::shared_ptr<Component> c = cmps[i]) {
            cmps_.erase(c->key());
        }
        // Runs once per item, null items included.
        repropose(self);
    }
}

void Entity::remove_cls(const ComponentClasses& classes) {
    ChangeLog::note(ID);
    const std::shared_ptr<Entity> self = weak_from_this().lock();
    for (std::size_t i = 0; i < classes.size(); ++i) {
        cmps_.erase(classes[i]);
        repropose(self);
    }
}

void Entity::when_added(ComponentKey key, Listener f) {
    listeners_[key].push_back(std::move(f));
}

void Entity::notify(ComponentKey key, const std::shared_ptr<Component>& c) {
    const auto found = listeners_.find(key);
    if (found == listeners_.end()) {
        return;
    }
    // Map nodes are stable; the list itself may grow while it is walked.
    const std::vector<Listener>& list = found->second;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A copy: a listener that appends may reallocate the list and invalidate a reference into
        // it.
        const Listener f = list[i];
        f(c);
    }
}

void Entity::repropose(const std::shared_ptr<Entity>& self) {
    Engine* const current = engine();
    if (current != nullptr && self != nullptr) {
        // addEntity finds the entity already in the map and only proposes it again to every
        // system.
        current->addEntity(self);
    }
}

} // namespace ecs
