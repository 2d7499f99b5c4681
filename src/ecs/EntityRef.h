#pragma once

// EntityRef: a reference to an entity that does not keep it alive, usable from
// the entity's own constructor. Callbacks stored in an entity's components use
// it to reach the entity without a reference cycle:
//
//     Bullet::Bullet() {
//         ecs::EntityRef<Bullet> self(*this);
//         add({std::make_shared<Render>([self](morv::FrameBuffer& fb) {
//             if (auto me = self.lock()) me->draw(fb);
//         })});
//     }

#include "src/ecs/Entity.h"

#include <memory>

namespace ecs {

template <class T = Entity>
class EntityRef {
public:
    EntityRef() = default;
    explicit EntityRef(T& entity) : alive_(entity.alive_), entity_(&entity) {}

    // The entity, or null once it is gone (or while it is not held by a shared_ptr).
    std::shared_ptr<T> lock() const {
        if (alive_.expired()) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(entity_->weak_from_this().lock());
    }
    bool expired() const { return alive_.expired(); }

private:
    std::weak_ptr<Entity*> alive_;
    T* entity_ = nullptr;
};

} // namespace ecs
