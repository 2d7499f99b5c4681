/*
 * Builds each unit kind straight from its constructor, outside any level, and checks what it is
 * made of against the fixed expectations in a table. One UnitCase row per kind holds the class
 * name, display name, exact component list and balance numbers, and the first test walks every row
 * through the same checks. The second test covers what only one kind carries: the tank's cooldown,
 * facing and sprites, the flyer's screen position and map limits, and the shooter's starting shot
 * flag. Nothing here runs a frame, so the values are the ones the constructors set.
 */
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Cooldown.h"
#include "src/ecs/components/DirectSprite.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Facing.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/ScreenPos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/StayOnMap.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/entities/units/Dasher.h"
#include "src/entities/units/Flyer.h"
#include "src/entities/units/Shooter.h"
#include "src/entities/units/Tank.h"
#include "tests/support/ScenarioEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;
using namespace entities::units;
using scenario::componentNames;

// Expected bounding box as offsets and size; {-6, -10, 12, 10} spans x from -6 to 6 and y from -10
// to 0.
struct Box {
    double x, y, width, height;
};

// Expected hit box size and its shift, compared with Hitbox::width, height and shift.
struct HitboxSize {
    double width, height, shiftX, shiftY;
};

// One row of expectations per unit kind, filled positionally in UNITS, so the field order here is
// the order of every initializer below.
struct UnitCase {
    std::string label;
    std::function<std::shared_ptr<UnitEntity>()> make;
    std::string className;
    // Without one the unit has the default name, its class's short name and its ID.
    std::optional<std::string> name;
    std::vector<std::string> components;
    double speed;
    double health;
    bool oneAxis;
    // None for the flyer, which flies over walls.
    std::optional<double> bodyRadius;
    HitboxSize hitbox;
    Box boundingBox;
    std::string sprite;
    double pivotX, pivotY;
};

// Component names in the order a ground unit adds them. The dasher and shooter rows use it as is.
// The tank's list is this one with Cooldown after Speed, Facing after Direction and DirectSprite
// at the end.
const std::vector<std::string> GROUND_UNIT = {
    "ecs.components.Speed",      "ecs.components.Direction",   "ecs.components.Controller",
    "ecs.components.Invader",    "ecs.components.Health",      "ecs.components.TilemapCollision",
    "ecs.components.Hitbox",     "ecs.components.BoundingBox", "ecs.components.HealthBar",
    "ecs.components.TilemapMob", "ecs.components.Sprite"};

// Rows follow UnitCase field order. Only the flyer has no fixed name and no body radius.
const std::vector<UnitCase> UNITS = {
    {"ram",
     [] { return std::make_shared<Dasher>(); },
     "entities.units.Dasher",
     "Dasher",
     GROUND_UNIT,
     50,
     25,
     false,
     3,
     {6, 7, 0, -4},
     {-6, -10, 12, 10},
     "sp_unit",
     0.5,
     1},
    {"shooter",
     [] { return std::make_shared<Shooter>(); },
     "entities.units.Shooter",
     "Shooter",
     GROUND_UNIT,
     40,
     20,
     false,
     3,
     {6, 7, 0, -4},
     {-6, -10, 12, 10},
     "sp_shooter",
     0.5,
     1},
    {"tank",
     [] { return std::make_shared<Tank>(); },
     "entities.units.Tank",
     "Tank",
     {"ecs.components.Speed", "ecs.components.Cooldown", "ecs.components.Direction",
      "ecs.components.Facing", "ecs.components.Controller", "ecs.components.Invader",
      "ecs.components.Health", "ecs.components.TilemapCollision", "ecs.components.Hitbox",
      "ecs.components.BoundingBox", "ecs.components.HealthBar", "ecs.components.TilemapMob",
      "ecs.components.Sprite", "ecs.components.DirectSprite"},
     30,
     100,
     true,
     6,
     {6, 7, 0, -4},
     {-6, -10, 12, 10},
     "sp_tank_v",
     0.5,
     0.5},
    {"flyer",
     [] { return std::make_shared<Flyer>(); },
     "entities.units.Flyer",
     std::nullopt,
     {"ecs.components.Controller", "ecs.components.Direction", "ecs.components.Move",
      "ecs.components.Speed", "ecs.components.Invader", "ecs.components.Health",
      "ecs.components.BoundingBox", "ecs.components.HealthBar", "ecs.components.Hitbox",
      "ecs.components.Sprite", "ecs.components.SpriteRender", "ecs.components.ScreenPos",
      "ecs.components.StayOnMap"},
     75,
     50,
     false,
     std::nullopt,
     {12, 18, 0, 0},
     {-8, -20, 16, 40},
     "sp_flyer",
     0.5,
     0.5},
};

// Each unit as it comes from the shop: its identity, its components in the
// order it got them, and its balance values. No unit comes with a position or
// a recording: the level gives it both.
TEST(UnitsMakeup, ComponentsAndBalanceValues) {
    // Each row builds a fresh unit, and SCOPED_TRACE tags any failure with the row's label.
    for (const UnitCase& c : UNITS) {
        SCOPED_TRACE(c.label);
        const std::shared_ptr<UnitEntity> unit = c.make();
        EXPECT_EQ(unit->className(), c.className);
        // With no name in the row, the expected name is built as "Flyer_" plus the ID, so a flyer
        // with ID 7 must be named "Flyer_7". Only the flyer row leaves the name empty.
        EXPECT_EQ(unit->name(), c.name.value_or("Flyer_" + std::to_string(unit->ID)));
        // The whole list is compared, so adding, dropping or reordering a component in a
        // constructor fails here.
        EXPECT_EQ(componentNames(*unit), c.components);

        EXPECT_EQ(unit->get<Speed>()->value, c.speed);
        EXPECT_EQ(unit->get<Health>()->max, c.health);
        EXPECT_EQ(unit->get<Health>()->current, c.health);
        EXPECT_EQ(unit->get<Controller>()->one_axis, c.oneAxis);
        const auto dir = unit->get<Direction>();
        EXPECT_EQ(dir->dx, 0);
        EXPECT_EQ(dir->dy, 0);
        EXPECT_EQ(unit->get<HealthBar>()->time, 0);
        // Skipped for the flyer, whose list has no TilemapCollision.
        if (c.bodyRadius) {
            EXPECT_EQ(unit->get<TilemapCollision>()->radius, *c.bodyRadius);
        }

        const auto hitbox = unit->get<Hitbox>();
        // All four rows expect the same group and targets, so these lines are not in the table.
        EXPECT_EQ(hitbox->hit_group, HitGroup::PLAYER);
        EXPECT_EQ(hitbox->hits, std::vector<HitGroup>{HitGroup::ENEMY});
        EXPECT_EQ(hitbox->width, c.hitbox.width);
        EXPECT_EQ(hitbox->height, c.hitbox.height);
        EXPECT_EQ(hitbox->shift.x, c.hitbox.shiftX);
        EXPECT_EQ(hitbox->shift.y, c.hitbox.shiftY);
        // A unit's box hurts nothing itself; gates react to it through theirs.
        EXPECT_FALSE(hitbox->callback);

        const auto box = unit->get<BoundingBox>();
        EXPECT_EQ(box->x, c.boundingBox.x);
        EXPECT_EQ(box->y, c.boundingBox.y);
        EXPECT_EQ(box->width, c.boundingBox.width);
        EXPECT_EQ(box->height, c.boundingBox.height);

        const auto sprite = unit->get<Sprite>();
        EXPECT_EQ(sprite->sprite, c.sprite);
        EXPECT_EQ(sprite->pivot->x, c.pivotX);
        EXPECT_EQ(sprite->pivot->y, c.pivotY);
        EXPECT_FALSE(sprite->flip.x);
        EXPECT_FALSE(sprite->flip.y);
    }
}

// What only one kind carries: the tank's cooldown (its own field too), its
// facing and its two sprites; the flyer's place on the screen.
TEST(UnitsMakeup, TankAndFlyerExtras) {
    const auto tank = std::make_shared<Tank>();
    // Pointer equality: the field and the component are one object, so a change to cooldown->time
    // is what the component shows.
    EXPECT_EQ(tank->get<Cooldown>(), tank->cooldown);
    EXPECT_EQ(tank->cooldown->time, 0);
    EXPECT_TRUE(tank->can_fire);
    EXPECT_EQ(tank->get<Facing>()->x, 0);
    EXPECT_EQ(tank->get<Facing>()->y, 0);
    EXPECT_EQ(tank->get<DirectSprite>()->hor, "sp_tank_h");
    EXPECT_EQ(tank->get<DirectSprite>()->ver, "sp_tank_v");

    const auto flyer = std::make_shared<Flyer>();
    EXPECT_EQ(flyer->get<ScreenPos>()->value, 0.8);
    // Its hit box is what stays on the map.
    EXPECT_EQ(flyer->get<StayOnMap>()->half_width, 6);
    // These limits are half the flyer's 12 by 18 hit box: 12 / 2 = 6 and 18 / 2 = 9.
    EXPECT_EQ(flyer->get<StayOnMap>()->half_height, 9);
    EXPECT_FALSE(flyer->_action);

    EXPECT_TRUE(std::make_shared<Shooter>()->can_shoot);
}

} // namespace
