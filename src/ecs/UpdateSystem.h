#pragma once

// UpdateSystem: a system run once per step by the engine's update (a level
// updates its engine once for each step of 1/60 s it plays). Its pass
// visits each member of a snapshot once (see Snapshot for what changes during
// the pass mean).

#include "src/ecs/System.h"

namespace ecs {

class Entity;

class UpdateSystem : public System {
public:
    explicit UpdateSystem(ComponentClasses needs);

    // Does nothing; the update systems override it.
    virtual void updateEntity(Entity& e, double dt);
    // The update pass: updateEntity for each member of a snapshot.
    virtual void update(double dt);
};

} // namespace ecs
