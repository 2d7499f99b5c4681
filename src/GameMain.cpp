#include "src/GameMain.h"

#include "src/LevelSuccess.h"
#include "src/Shop.h"
#include "src/TheEnd.h"
#include "src/Transition.h"
#include "src/ecs/Engine.h"
#include "src/ecs/Entity.h"
#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Collision.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Record.h"
#include "src/ecs/components/ScreenPos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/systems/LevelSystems.h"
#include "src/ecs/systems/TilemapRenderSystem.h"
#include "src/entities/Archer.h"
#include "src/entities/End.h"
#include "src/entities/Explosion.h"
#include "src/entities/Gate.h"
#include "src/entities/KnightSpawn.h"
#include "src/entities/units/UnitEntity.h"
#include "src/shared/GameData.h"
#include "src/shared/ParticlesData.h"
#include "src/shared/StepClock.h"
#include "src/shared/Utils.h"
#include "src/tiled/LevelMap.h"
#include "src/tiled/LevelMapCache.h"

#include "morv/Font.h"
#include "morv/FrameBuffer.h"
#include "morv/MORV.h"
#include "morv/RNG.h"
#include "morv/Rom.h"
#include "morv/Sprite.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

using namespace ecs::components;

// From the frame of the player's death to the hand-over to the shop.
constexpr double HAND_OVER_TIME = 2.0;
// Where the camera holds the followed entity without a ScreenPos of its own.
constexpr double DEFAULT_SCREEN_POS = 0.5;

constexpr const char16_t* BANNER = u"** ПОГИБ! **";
constexpr const char16_t* MONEY_MARK = u"•";

std::u16string decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Runs `f` on the level while it exists, holding it for the call (a screen
// change inside may drop the last other reference); once it is gone, nothing.
template <class F>
auto whileAlive(const std::shared_ptr<GameMain*>& self, F f) {
    return [alive = std::weak_ptr<GameMain*>(self), f = std::move(f)](auto&&... args) {
        const std::shared_ptr<GameMain*> level = alive.lock();
        // Null while the level is being destroyed: it is gone already.
        const std::shared_ptr<GameMain> held = level ? (*level)->weak_from_this().lock() : nullptr;
        if (held) {
            f(*held, std::forward<decltype(args)>(args)...);
        }
    };
}

// The replay puts the unit on its path only at its place in the first frame,
// after the passes that aim at it, trigger on it or chase it; until then it
// would stand wherever its last replay left it, and the new level would play
// out differently after each history. It starts where its recording does.
void placeAtFirstRecordedSpot(ecs::Entity& unit, const Play& play) {
    const auto pos = unit.get<Pos>();
    if (!pos || !play.data) {
        return;
    }
    for (const FrameEntry& entry : *play.data) {
        if (!entry) {
            continue;
        }
        for (const Update& value : *entry) {
            if (const auto* at = value.as<Update::PosArgs>()) {
                pos->x = at->x;
                pos->y = at->y;
                return;
            }
        }
    }
}

} // namespace

GameMain::GameMain(morv::MORV& console, std::string map_name, std::shared_ptr<GameData> data,
                   std::shared_ptr<entities::units::UnitEntity> player,
                   std::shared_ptr<Attempts> prev_recorded)
    : State(console),
      prev_recorded(prev_recorded ? std::move(prev_recorded) : std::make_shared<Attempts>()),
      ecs_engine(std::make_unique<ecs::Engine>()), map_name(std::move(map_name)),
      data(data ? std::move(data) : std::make_shared<GameData>()),
      self_(std::make_shared<GameMain*>(this)) {
    // Read and checked before anything changes: the shared attempts are only
    // rewound once the map is known to be usable.
    LevelMap map = LevelMapCache::read(*console.rom, this->map_name);
    if (player && map.spawn_points.empty()) {
        throw LevelMap::error(this->map_name, "a level with a player needs a \"Spawn\" object");
    }

    // Earlier attempts replay from their first frame, unsteerable and untouchable.
    for (const std::shared_ptr<ecs::Entity>& ghost : *this->prev_recorded) {
        if (!ghost) {
            continue;
        }
        rewind_ghost(*ghost);
        ecs_engine->addEntities({ghost});
    }

    next = map.next;
    tilemaps = std::move(map.tilemaps);
    named_tilemaps = std::move(map.named_tilemaps);
    for (const MapObject& object : map.objects) {
        std::shared_ptr<ecs::Entity> entity;
        switch (object.type) {
        case MapObject::Type::ARCHER:
            entity = std::make_shared<entities::Archer>(object.centre.x, object.centre.y);
            break;
        case MapObject::Type::END:
            // Centred on the object, so the zone covers its whole rectangle.
            entity = std::make_shared<entities::End>(
                object.centre.x, object.centre.y, object.width, object.height,
                whileAlive(self_, [](GameMain& level) { level.level_end(); }));
            break;
        case MapObject::Type::GATE:
            entity = std::make_shared<entities::Gate>(object.tx, object.ty, object.health);
            break;
        case MapObject::Type::KNIGHT_SPAWN:
            entity = std::make_shared<entities::KnightSpawn>(
                std::make_shared<Pos>(object.centre.x, object.centre.y));
            break;
        case MapObject::Type::SPAWN:
            break;
        }
        if (entity) {
            ecs_engine->addEntities({entity});
        }
    }

    tilemapRenderSystem =
        std::make_shared<ecs::systems::TilemapRenderSystem>(tilemaps, console.rom->sprites);

    if (player) {
        this->player = player;
        const morv::geom::Vec* spawn = morv::RNG::oneof(map.spawn_points);
        const auto pos = std::make_shared<Pos>(spawn->x, spawn->y);
        // Built before the Pos is added, so the first recorded frame gains it.
        const auto record = std::make_shared<Record>(*player);
        player->add({pos, record});
        player->when_added<GoldAmount>(
            whileAlive(self_, [](GameMain& level, const std::shared_ptr<GoldAmount>& gold) {
                level.onPlayerGold(gold->amount);
            }));
        show_player_ = std::make_shared<ecs::Entity>("show_player");
        show_player_->add(
            {pos, std::make_shared<SpriteRender>(),
             std::make_shared<Sprite>(GameMain::SHOW_PLAYER_SPRITE,
                                      std::make_shared<morv::geom::Vec>(morv::geom::Vec{0.5, 0}))});
        player->when_added<Death>(whileAlive(
            self_, [](GameMain& level, const std::shared_ptr<Death>&) { level.onPlayerDeath(); }));
        ecs_engine->addEntities({show_player_, player});
        follow = player;
    } else if (!this->prev_recorded->empty()) {
        follow = this->prev_recorded->back();
    }

    particles_ = std::make_shared<ParticlesData>();

    ecs::systems::LevelSystems::Parts parts;
    parts.controller = console.ctrl();
    parts.collector = player ? std::shared_ptr<ecs::Entity>(player) : follow;
    const auto collision = named_tilemaps.find("collision");
    parts.collision = collision != named_tilemaps.end() ? collision->second : nullptr;
    parts.named_tilemaps = named_tilemaps;
    parts.audio = audio.get();
    parts.clock = &clock_;
    parts.particles = particles_;
    parts.sprites = console.rom->sprites;
    parts.tilemapRenderSystem = tilemapRenderSystem;
    ecs_engine->addSystems(ecs::systems::LevelSystems::build(parts));

    enter = [this] { frameBuffer.fill(1); };
}

void GameMain::rewind_ghost(ecs::Entity& unit) {
    if (const auto play = unit.get<Play>()) {
        play->next = 0;
        placeAtFirstRecordedSpot(unit, *play);
    }
    unit.remove_cls<Dash, Death, Record, Controller, Health, Speed, TilemapCollision, Collision,
                    BoundingBox, ecs::IntervalSpawn>();
}

GameMain::~GameMain() {
    // The console's controllers outlive its states: the level's controller
    // system lets go of controller 0 here.
    ecs_engine->shutdown();
}

void GameMain::update(double dt) {
    // A step may hand the level over to another screen, which may then hold
    // the only other reference to it.
    const std::shared_ptr<GameMain> held = weak_from_this().lock();
    clock_.play(dt, [this] {
        const morv::State* const current = morv.state().get();
        timeline.update(StepClock::STEP);
        ecs_engine->update(StepClock::STEP);
        // The exit, the hand-over after a death: the level has ended.
        return morv.state().get() == current;
    });
    moveCamera();
}

void GameMain::moveCamera() {
    if (!follow) {
        return;
    }
    if (!ecs_engine->ent_map().contains(follow->ID)) {
        follow = nullptr;
        return;
    }
    const auto pos = follow->get<Pos>();
    if (!pos) {
        return;
    }
    const auto screenPos = follow->get<ScreenPos>();
    const double a = screenPos ? screenPos->value : DEFAULT_SCREEN_POS;
    const double target = pos->y - morv.height() * a;
    if (std::isnan(target)) {
        return;
    }
    const double limit = tilemapRenderSystem->height - morv.height();
    tilemapRenderSystem->set_scrollY(target <= 0 ? 0 : std::min(limit, target));
}

void GameMain::render(morv::FrameBuffer& frameBuffer) {
    frameBuffer.fill(1);
    ecs_engine->render(frameBuffer);
    frameBuffer.scrollX = 0;
    frameBuffer.scrollY = 0;

    const double centreX = frameBuffer.width() * 0.5;
    const auto background = morv.rom->sprites->find(GameMain::MONEY_BG);
    if (background != morv.rom->sprites->end() && background->second) {
        morv::Sprite::sprite_pivot_xy(frameBuffer, *background->second, centreX, 0, nullptr, 0.5,
                                      0);
    }
    if (!morv.defaultFont) {
        return;
    }
    morv.defaultFont->draw_pivot(frameBuffer, MONEY_MARK + decimal(data->money), centreX, 1, 0.5,
                                 0);
    if (show_dead) {
        Utils::text_shadow(frameBuffer, *morv.defaultFont, BANNER, centreX,
                           frameBuffer.height() * 0.5, 0.5, 0.5);
    }
}

void GameMain::rec_player() {
    if (!player || recorded_) {
        return;
    }
    const auto record = player->get<Record>();
    if (!record) {
        return;
    }
    recorded_ = true;
    player->add({std::make_shared<Play>(record->updates)});
    prev_recorded->push_back(player);
}

void GameMain::onPlayerGold(std::int32_t amount) {
    if (player && player->has<Controller>()) {
        data->money += amount;
    }
}

void GameMain::onPlayerDeath() {
    // Reaching the exit ended the attempt earlier in this frame; the unit is
    // already out of reach.
    if (ended_ || show_dead) {
        return;
    }
    rec_player();
    ecs_engine->addEntities({std::make_shared<entities::Explosion>(*player)});
    ecs_engine->removeEntities({player, show_player_});
    show_dead = true;
    timeline.after(HAND_OVER_TIME, whileAlive(self_, [](GameMain& level, double) {
                       const std::shared_ptr<GameMain> self = level.shared_from_this();
                       auto shop = std::make_shared<Shop>(level.morv, level, false);
                       level.morv.setState(
                           std::make_shared<Transition>(level.morv, self, std::move(shop)));
                   }));
}

void GameMain::level_end() {
    if (!player || ended_ || show_dead) {
        return;
    }
    ended_ = true;
    player->remove_cls<Controller>();
    if (next && next->empty()) {
        morv.setState(std::make_shared<TheEnd>(morv));
    } else {
        morv.setState(std::make_shared<LevelSuccess>(morv, shared_from_this()));
    }
}
