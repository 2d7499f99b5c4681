#pragma once

// Update: one recorded change of a replayed entity. The kinds, in their order:
// POS(x, y), DIR(dx, dy), SPAWN(entity), RUN(fn), REMOVE, ADD_CMPS(components),
// RM_CMPS(components). Values never change once made; SPAWN, ADD_CMPS and
// RM_CMPS hold the live objects of the recorded attempt, not copies. A SPAWN
// also keeps the state its entity had when the value was made (when the shot
// was fired), which every replay of it restores.
//
// A frame entry holds what was recorded for one entity in one step of its
// level, in the order the replay applies it, or nothing for a step without
// changes; a recording is the frame entries in step order, shared by a Record
// and a Play.

#include "src/ecs/Component.h"
#include "src/ecs/EntityState.h"

#include "morv/Fn.h"

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace ecs {
class Entity;
}

namespace ecs::components {

class Update {
public:
    enum class Kind { POS, DIR, SPAWN, RUN, REMOVE, ADD_CMPS, RM_CMPS };

    struct PosArgs {
        double x;
        double y;
    };
    struct DirArgs {
        double dx;
        double dy;
    };
    struct SpawnArgs {
        std::shared_ptr<Entity> entity;
        // Null with a null entity.
        std::shared_ptr<const EntityState> fired;
    };
    struct RunArgs {
        morv::Fn<void()> fn;
    };
    struct RemoveArgs {};
    struct AddCmpsArgs {
        std::vector<std::shared_ptr<Component>> components;
    };
    struct RmCmpsArgs {
        std::vector<std::shared_ptr<Component>> components;
    };
    // The alternatives in the order of Kind.
    using Value =
        std::variant<PosArgs, DirArgs, SpawnArgs, RunArgs, RemoveArgs, AddCmpsArgs, RmCmpsArgs>;

    static Update POS(double x, double y) { return Update(PosArgs{x, y}); }
    static Update DIR(double dx, double dy) { return Update(DirArgs{dx, dy}); }
    static Update SPAWN(std::shared_ptr<Entity> entity) {
        auto fired = entity ? std::make_shared<const EntityState>(*entity) : nullptr;
        return Update(SpawnArgs{std::move(entity), std::move(fired)});
    }
    static Update RUN(morv::Fn<void()> fn) { return Update(RunArgs{std::move(fn)}); }
    static Update REMOVE() { return Update(RemoveArgs{}); }
    static Update ADD_CMPS(std::vector<std::shared_ptr<Component>> components) {
        return Update(AddCmpsArgs{std::move(components)});
    }
    static Update RM_CMPS(std::vector<std::shared_ptr<Component>> components) {
        return Update(RmCmpsArgs{std::move(components)});
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Value& value() const { return value_; }
    // The arguments when the value is of that kind, else null:
    // `if (auto* p = u.as<Update::PosArgs>()) ...`.
    template <class Args>
    const Args* as() const {
        return std::get_if<Args>(&value_);
    }

private:
    explicit Update(Value value) : value_(std::move(value)) {}

    Value value_;
};

using FrameEntry = std::optional<std::vector<Update>>;
using Recording = std::vector<FrameEntry>;

} // namespace ecs::components
