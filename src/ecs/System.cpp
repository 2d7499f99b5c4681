#include "src/ecs/System.h"

#include "src/ecs/ComponentMap.h"
#include "src/ecs/Entity.h"

#include <utility>

namespace ecs {

System::System(Kind kind, ComponentClasses needs) : kind_(kind), needCmps_(std::move(needs)) {
    for (const ComponentKey key : needCmps_) {
        if (key.index() < ComponentMap::MASK_BITS) {
            needMask_ |= std::uint64_t{1} << key.index();
        } else {
            needsBeyondMask_.push_back(key);
        }
    }
}

System::~System() = default;

bool System::propose(const std::shared_ptr<Entity>& e) {
    ++proposals_;
    if (!e) {
        return false;
    }
    const ComponentMap& cmps = e->cmp_map();
    bool member = (cmps.lowMask() & needMask_) == needMask_;
    for (std::size_t i = 0; member && i < needsBeyondMask_.size(); ++i) {
        member = cmps.contains(needsBeyondMask_[i]);
    }
    if (member) {
        members_.insert(e);
    } else {
        members_.erase(e->ID);
    }
    return member;
}

void System::remove(const Entity& e) {
    members_.erase(e.ID);
}

} // namespace ecs
