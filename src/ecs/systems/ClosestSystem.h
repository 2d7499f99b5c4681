#pragma once

// ClosestSystem: keeps as a seeker's target the nearest registered entity that
// carries the Closest's classes and a Pos within `min_radius` (equal counts),
// or none, and calls `onChange` whenever the target becomes another object.
// Among equally near candidates the first in ID order wins.
//
// updateEntity is one seeker's choice among all registered entities. The pass,
// update, makes the same choices in the same order, but gathers the entities
// that carry a class list once per pass and keeps that list up to date while
// the callbacks change entities (what they touched is in a ChangeLog); the
// positions are read as each seeker chooses.

#include "src/ecs/ComponentKey.h"
#include "src/ecs/UpdateSystem.h"

#include <span>
#include <vector>

namespace ecs {
class ChangeLog;
class Engine;
} // namespace ecs

namespace ecs::systems {

class ClosestSystem : public UpdateSystem {
public:
    ClosestSystem();

    void update(double dt) override;
    void updateEntity(Entity& e, double dt) override;

private:
    // The registered entities that carry each class list, in ID order.
    class Candidates {
    public:
        explicit Candidates(Engine& engine) : engine_(engine) {}
        Engine& engine() const { return engine_; }
        std::span<Entity* const> of(const ComponentClasses& query);
        // The entities in the log taken in or out as they now are.
        void refresh(const ChangeLog& log);

    private:
        struct List {
            ComponentClasses query;
            std::vector<Entity*> entities;
        };
        Engine& engine_;
        std::vector<List> lists_;
        std::vector<std::int32_t> touched_;
    };

    // The seeker's choice among `candidates`, entities that may carry its classes.
    void choose(Entity& e, std::span<Entity* const> candidates);
};

} // namespace ecs::systems
