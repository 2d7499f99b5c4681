#include "src/ecs/System.h"

#include "src/ecs/ComponentMap.h"
#include "src/ecs/Entity.h"

#include <utility>
#include <vector>

namespace ecs {

namespace {

// Numbers of live systems are distinct; a destroyed system's number is reused.
struct Numbers {
    std::uint32_t next = 0;
    std::vector<std::uint32_t> free;
};

// Never destroyed: a system may be released by another object's static destructor.
Numbers& numbers() {
    static Numbers& state = *new Numbers;
    return state;
}

std::uint32_t takeNumber() {
    Numbers& n = numbers();
    if (n.free.empty()) {
        return n.next++;
    }
    const std::uint32_t number = n.free.back();
    n.free.pop_back();
    return number;
}

} // namespace

System::System(Kind kind, ComponentClasses needs)
    : kind_(kind), needCmps_(std::move(needs)), number_(takeNumber()) {
    for (const ComponentKey key : needCmps_) {
        if (key.index() < ComponentMap::MASK_BITS) {
            needMask_ |= std::uint64_t{1} << key.index();
        } else {
            needsBeyondMask_.push_back(key);
        }
    }
}

System::~System() {
    for (Entity* e : members_.entities()) {
        e->memberOf_.set(number_, false);
    }
    numbers().free.push_back(number_);
}

bool System::propose(const std::shared_ptr<Entity>& e) {
    if (!e) {
        ++proposals_;
        return false;
    }
    return proposeEntity(*e);
}

bool System::proposeEntity(Entity& e) {
    ++proposals_;
    const ComponentMap& cmps = e.cmp_map();
    bool member = (cmps.lowMask() & needMask_) == needMask_;
    for (std::size_t i = 0; member && i < needsBeyondMask_.size(); ++i) {
        member = cmps.contains(needsBeyondMask_[i]);
    }
    if (member != e.memberOf_.test(number_)) {
        e.memberOf_.set(number_, member);
        if (member) {
            members_.insert(e.shared_from_this());
        } else {
            members_.erase(e.ID);
        }
    }
    return member;
}

void System::remove(Entity& e) {
    if (e.memberOf_.test(number_)) {
        // The bit first: erasing may release the last reference to the entity.
        e.memberOf_.set(number_, false);
        members_.erase(e.ID);
    }
}

} // namespace ecs
