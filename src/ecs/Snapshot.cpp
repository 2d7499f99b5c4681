#include "src/ecs/Snapshot.h"

#include "src/ecs/Entity.h"
#include "src/ecs/EntityMap.h"

#include <span>
#include <utility>

namespace ecs {

namespace {

// The state shared by all walks of the program (everything runs on one thread).
struct Walks {
    int depth = 0;
    // Entities that left a map during a walk, released when the last walk ends.
    std::vector<std::shared_ptr<Entity>> retained;
    // Buffers of finished snapshots, reused so that a pass allocates nothing.
    std::vector<std::vector<Entity*>> spare;
};

// Never destroyed: maps may be torn down by other objects' static destructors.
Walks& walks() {
    static Walks& state = *new Walks;
    return state;
}

} // namespace

Snapshot::Snapshot(const EntityMap& map) {
    Walks& w = walks();
    if (!w.spare.empty()) {
        entities_ = std::move(w.spare.back());
        w.spare.pop_back();
    }
    const std::span<Entity* const> members = map.entities();
    entities_.assign(members.begin(), members.end());
    ++w.depth;
}

Snapshot::~Snapshot() {
    Walks& w = walks();
    entities_.clear();
    w.spare.push_back(std::move(entities_));
    if (--w.depth == 0 && !w.retained.empty()) {
        // Released outside the list: a destructor may start a walk of its own.
        std::vector<std::shared_ptr<Entity>> released = std::move(w.retained);
        w.retained.clear();
        released.clear();
    }
}

bool Snapshot::active() {
    return walks().depth > 0;
}

void Snapshot::retain(std::shared_ptr<Entity> entity) {
    walks().retained.push_back(std::move(entity));
}

} // namespace ecs
