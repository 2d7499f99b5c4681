/*
 * Checks component class keys. Each component class carries a key whose name is its full dotted
 * name, interning that name gives back the same key, and no two classes share one. An instance
 * reports the key and names of its run-time class even through a base reference. An entity's
 * lookups match only the exact class, never a base. A second class declared under a name already
 * taken throws once its key is first asked for.
 */
#include "src/ecs/Component.h"

#include "src/ecs/Entity.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Approach.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Closest.h"
#include "src/ecs/components/Collect.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Cooldown.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/DirectSprite.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Facing.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Invader.h"
#include "src/ecs/components/Move.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/ProximityTrigger.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Render.h"
#include "src/ecs/components/Reposition.h"
#include "src/ecs/components/ScreenPos.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/components/TilemapMob.h"
#include "src/ecs/components/TilemapUpdate.h"
#include "src/ecs/components/Timer.h"

#include "morv/Error.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace ecs::components;

TEST(Component, EveryClassHasItsFullDottedName) {
    // Pairs each class's key with the dotted name it must carry; IntervalSpawn sits directly in
    // ecs, so its name has one part fewer than the components.
    const std::vector<std::pair<ecs::ComponentKey, std::string>> table = {
        {Sprite::classKey(), "ecs.components.Sprite"},
        {DirectSprite::classKey(), "ecs.components.DirectSprite"},
        {SpriteRender::classKey(), "ecs.components.SpriteRender"},
        {TilemapMob::classKey(), "ecs.components.TilemapMob"},
        {Render::classKey(), "ecs.components.Render"},
        {Arrow::classKey(), "ecs.components.Arrow"},
        {Sound::classKey(), "ecs.components.Sound"},
        {ParticleEmitter::classKey(), "ecs.components.ParticleEmitter"},
        {TilemapUpdate::classKey(), "ecs.components.TilemapUpdate"},
        {ecs::IntervalSpawn::classKey(), "ecs.IntervalSpawn"},
        {Collision::classKey(), "ecs.components.Collision"},
        {TilemapCollision::classKey(), "ecs.components.TilemapCollision"},
        {Hitbox::classKey(), "ecs.components.Hitbox"},
        {Damage::classKey(), "ecs.components.Damage"},
        {Health::classKey(), "ecs.components.Health"},
        {HealthBar::classKey(), "ecs.components.HealthBar"},
        {Death::classKey(), "ecs.components.Death"},
        {Remove::classKey(), "ecs.components.Remove"},
        {Invader::classKey(), "ecs.components.Invader"},
        {GoldAmount::classKey(), "ecs.components.GoldAmount"},
        {Timer::classKey(), "ecs.components.Timer"},
        {Cooldown::classKey(), "ecs.components.Cooldown"},
        {Closest::classKey(), "ecs.components.Closest"},
        {ProximityTrigger::classKey(), "ecs.components.ProximityTrigger"},
        {Controller::classKey(), "ecs.components.Controller"},
        {Pos::classKey(), "ecs.components.Pos"},
        {Direction::classKey(), "ecs.components.Direction"},
        {Facing::classKey(), "ecs.components.Facing"},
        {Speed::classKey(), "ecs.components.Speed"},
        {Move::classKey(), "ecs.components.Move"},
        {ScreenPos::classKey(), "ecs.components.ScreenPos"},
        {Distance::classKey(), "ecs.components.Distance"},
        {BoundingBox::classKey(), "ecs.components.BoundingBox"},
        {Dash::classKey(), "ecs.components.Dash"},
        {Approach::classKey(), "ecs.components.Approach"},
        {Reposition::classKey(), "ecs.components.Reposition"},
        {Collect::classKey(), "ecs.components.Collect"},
        {Record::classKey(), "ecs.components.Record"},
        {Play::classKey(), "ecs.components.Play"},
    };
    // Collecting the keys in a set catches two classes mapped to one key: any such clash would
    // leave the set smaller than the table.
    std::set<ecs::ComponentKey> distinct;
    for (const auto& [key, name] : table) {
        EXPECT_EQ(key.name(), name);
        // Interning the name again must return the very key the class already holds rather than a
        // new one.
        EXPECT_EQ(key, ecs::ComponentKey::intern(name)) << name;
        distinct.insert(key);
    }
    EXPECT_EQ(distinct.size(), table.size());
}

TEST(Component, InstanceYieldsItsRunTimeClass) {
    const ecs::IntervalSpawn spawn(0.2, nullptr);
    // Reached through the Component base, key(), className() and name() still answer for
    // IntervalSpawn; name() is only the last part of the dotted name.
    const ecs::Component& asBase = spawn;
    EXPECT_EQ(asBase.key(), ecs::IntervalSpawn::classKey());
    EXPECT_EQ(asBase.className(), "ecs.IntervalSpawn");
    EXPECT_EQ(asBase.name(), "IntervalSpawn");

    // TilemapCollision seen as a Collision still reports its own key, so the key follows the
    // run-time class and not the static type.
    const TilemapCollision body(3);
    const Collision& asCollision = body;
    EXPECT_EQ(asCollision.key(), TilemapCollision::classKey());
    EXPECT_EQ(asCollision.name(), "TilemapCollision");
}

TEST(Component, LookUpMatchesTheExactClassOnly) {
    auto e = std::make_shared<ecs::Entity>();
    // has and get go by the exact class key, so an entity holding only a TilemapCollision has no
    // Collision.
    e->add({std::make_shared<TilemapCollision>(4)});
    EXPECT_TRUE(e->has<TilemapCollision>());
    EXPECT_FALSE(e->has<Collision>());
    EXPECT_EQ(e->get<Collision>(), nullptr);
}

// Claims the dotted name Pos already uses, for a different class, so its key clashes with the one
// Pos registers.
class Impostor : public ecs::ComponentOf<Impostor, "ecs.components.Pos"> {};

TEST(Component, TwoClassesCannotShareOneName) {
    // Asking for Pos's key first makes sure Pos has taken the name before Impostor asks for it.
    Pos::classKey();
    try {
        Impostor::classKey();
        // Reached only when classKey returned instead of throwing.
        FAIL() << "no error";
    } catch (const morv::Error& e) {
        // The message names the dotted name the two classes clash on.
        EXPECT_STREQ(e.what(), "Two component classes share the name ecs.components.Pos");
    }
}

} // namespace
