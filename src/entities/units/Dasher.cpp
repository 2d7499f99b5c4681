#include "src/entities/units/Dasher.h"

#include "src/ecs/Engine.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"

#include "morv/geom/Vec.h"

#include <memory>
#include <vector>

namespace entities::units {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_unit";
constexpr const char* DASH_SOUND = "dash";
constexpr double SPEED = 50;
// The charge: pixels per second, for seconds.
constexpr double DASH_SPEED = 250;
constexpr double DASH_TIME = 0.15;
constexpr double HEALTH = 25;
constexpr double BODY_RADIUS = 3;
// Drawn standing on its position.
constexpr morv::geom::Vec PIVOT{0.5, 1};

} // namespace

Dasher::Dasher() : UnitEntity("Dasher") {
    add({std::make_shared<Speed>(SPEED), std::make_shared<Direction>(0, 0),
         std::make_shared<Controller>(), std::make_shared<Invader>(),
         std::make_shared<Health>(HEALTH), std::make_shared<TilemapCollision>(BODY_RADIUS),
         groundHitbox(), groundBoundingBox(), std::make_shared<HealthBar>(),
         std::make_shared<TilemapMob>(),
         std::make_shared<Sprite>(SPRITE, std::make_shared<morv::geom::Vec>(PIVOT))});
}

void Dasher::action_on() {
    // A dash is neither restarted nor chained while it lasts.
    if (has<Dash>()) {
        return;
    }
    const std::shared_ptr<Direction> dir = get<Direction>();
    const std::shared_ptr<Speed> speed = get<Speed>();
    if (!dir || !speed || (dir->dx == 0 && dir->dy == 0)) {
        return;
    }
    const auto dash = std::make_shared<Dash>(dir, speed, DASH_SPEED, DASH_TIME);
    add({dash});
    // The dash strikes from the next frame's hit pass on, which comes before
    // the replay's place in a frame: recorded with the frame just ended, a
    // ghost carries it into that same hit pass, a strike in its first frame
    // included.
    if (const std::shared_ptr<Record> record = get<Record>()) {
        record->gained_between_frames(dash);
    }

    // The sound rides on an entity of its own that lives for one pass, so a
    // replayed ram, whose Dash is recorded but not this entity, dashes silently.
    auto sound = std::make_shared<ecs::Entity>();
    sound->add({std::make_shared<Sound>(DASH_SOUND), std::make_shared<Remove>()});
    if (ecs::Engine* const engine = this->engine()) {
        engine->addEntities({std::move(sound)});
    }
}

} // namespace entities::units
