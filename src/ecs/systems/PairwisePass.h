#pragma once

// PairwisePass: runs the passes of a pairwise system (hit, collision) on a
// BroadPhase kept from pass to pass, so that its storage is reused. A pass
// started from the callbacks of a running one builds an index of its own and
// leaves the running pass's as it is.

#include "src/ecs/ChangeLog.h"
#include "src/ecs/Snapshot.h"
#include "src/ecs/systems/BroadPhase.h"

#include <cstddef>
#include <vector>

namespace ecs::systems {

class PairwisePass {
public:
    // What each visit of a pass works with: the pass's index, the candidates
    // of the visit, and the log of what the pass's callbacks touch.
    struct Visit {
        BroadPhase& index;
        std::vector<Entity*>& found;
        ChangeLog log;
    };

    explicit PairwisePass(BroadPhase::Place place) : place_(place), index_(place) {}

    // visit(members[i], i, state) for each member of the snapshot, in order.
    template <class F>
    void run(const Snapshot& members, F visit) {
        if (running_) {
            BroadPhase index(place_);
            std::vector<Entity*> found;
            walk(members, index, found, visit);
            return;
        }
        running_ = true;
        struct Done {
            bool& running;
            ~Done() { running = false; }
        } done{running_};
        walk(members, index_, found_, visit);
    }

private:
    template <class F>
    static void walk(const Snapshot& members, BroadPhase& index, std::vector<Entity*>& found,
                     F& visit) {
        Visit state{index, found, {}};
        index.build(members);
        for (std::size_t i = 0; i < members.size(); ++i) {
            visit(members[i], i, state);
        }
    }

    BroadPhase::Place place_;
    BroadPhase index_;
    std::vector<Entity*> found_;
    bool running_ = false;
};

} // namespace ecs::systems
