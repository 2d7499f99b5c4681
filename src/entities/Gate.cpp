/*
 * Builds a breakable gate placed by tile coordinates. Its Pos is (tx, ty) times 8 pixels, and a 16
 * by 16 hit box and bounding box cover its 2 x 2 cells, with Health and a HealthBar alongside. The
 * hit callback turns a touching entity's active Dash into Damage on the gate and cancels that
 * dash. When a Death component is added, onDeath runs open(), which queues TilemapUpdate commands
 * that null four collision cells and set four props_under tiles. onDeath then spawns five Gold
 * coins through the engine. All callbacks reach the gate through a weak EntityRef.
 */
#include "src/entities/Gate.h"

#include "src/ecs/Engine.h"
#include "src/ecs/EntityRef.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Damage.h"
#include "src/ecs/components/Dash.h"
#include "src/ecs/components/Death.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Remove.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/TilemapUpdate.h"
#include "src/entities/Gold.h"

#include "morv/Tilemap.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace entities {

namespace {

using namespace ecs::components;

constexpr double HEALTH = 100;
// What a dash deals when it strikes at the very end of its run.
constexpr double DASH_DAMAGE = 10;
constexpr const char* HIT_SOUND = "hit0";
constexpr int COINS = 5;
constexpr std::int32_t COIN_AMOUNT = 10;

constexpr double TILE = 8;
// Two tiles, so 16 pixels on each side.
constexpr double SIZE = 2 * TILE;

// The open gate's picture on "props_under", left to right, top to bottom.
constexpr std::int32_t OPEN_TILES[2][2] = {{15, 16}, {17, 18}};

// The cell (tx + dx, ty + dy) as a command, unless its column or row lies past
// the largest index a layer can have.
void addCommand(std::vector<TilemapUpdate::Command>& out, std::int32_t tx, std::int32_t ty,
                std::int32_t dx, std::int32_t dy, std::shared_ptr<morv::TileCell> tile) {
    // The sums are taken in 64 bits, so adding an offset cannot overflow. Example: tx = 2147483647
    // with dx = 1 gives 2147483648, which is past LAST and dropped.
    const std::int64_t col = static_cast<std::int64_t>(tx) + dx;
    const std::int64_t row = static_cast<std::int64_t>(ty) + dy;
    constexpr std::int64_t LAST = std::numeric_limits<std::int32_t>::max();
    if (col > LAST || row > LAST) {
        return;
    }
    out.push_back(
        {static_cast<std::int32_t>(col), static_cast<std::int32_t>(row), std::move(tile)});
}

// A cell that holds only a tile index; its other TileCell fields keep their defaults.
std::shared_ptr<morv::TileCell> tile(std::int32_t index) {
    auto cell = std::make_shared<morv::TileCell>();
    cell->index = index;
    return cell;
}

} // namespace

// tx and ty are kept for open(), which addresses cells by tile, not by Pos.
Gate::Gate(std::int32_t tx, std::int32_t ty, std::optional<double> health) : tx(tx), ty(ty) {
    ecs::EntityRef<Gate> self(*this);
    // Example: Gate(3, 4) sits at Pos (24, 32) with 100 health.
    const double max = health.value_or(HEALTH);
    add({std::make_shared<Pos>(tx * TILE, ty * TILE),
         std::make_shared<Hitbox>(HitGroup::ENEMY, std::vector<HitGroup>{HitGroup::PLAYER}, SIZE,
                                  SIZE, SIZE / 2, SIZE / 2,
                                  [self](ecs::Entity& other, double ox, double oy) {
                                      if (const auto me = self.lock()) {
                                          me->onHit(other, ox, oy);
                                      }
                                  }),
         std::make_shared<Health>(max), std::make_shared<BoundingBox>(0, 0, SIZE, SIZE),
         std::make_shared<HealthBar>()});
    when_added<Death>([self](const std::shared_ptr<Death>&) {
        if (const auto me = self.lock()) {
            me->onDeath();
        }
    });
}

void Gate::onHit(ecs::Entity& other, double, double) {
    const std::shared_ptr<Dash> dash = other.get<Dash>();
    if (!dash || dash->ran_out) {
        return;
    }
    // The part of the dash already run; a dash without a duration has run
    // all of it.
    const double run = dash->total_time > 0 ? 1 - dash->time / dash->total_time : 1;
    add({std::make_shared<Damage>(run * DASH_DAMAGE), std::make_shared<Sound>(HIT_SOUND)});
    // The dash is cancelled and then removed from `other`, so a later touch finds no Dash; one
    // dash strikes the gate at most once.
    dash->cancel();
    other.remove({dash});
}

void Gate::open() {
    auto cmds = std::make_shared<TilemapUpdate::Commands>();
    std::vector<TilemapUpdate::Command>& collision = (*cmds)["collision"];
    // All four cells get a null tile on the collision layer.
    addCommand(collision, tx, ty, 0, 0, nullptr);
    addCommand(collision, tx, ty, 0, 1, nullptr);
    addCommand(collision, tx, ty, 1, 0, nullptr);
    addCommand(collision, tx, ty, 1, 1, nullptr);
    std::vector<TilemapUpdate::Command>& props = (*cmds)["props_under"];
    addCommand(props, tx, ty, 0, 0, tile(OPEN_TILES[0][0]));
    addCommand(props, tx, ty, 1, 0, tile(OPEN_TILES[0][1]));
    addCommand(props, tx, ty, 0, 1, tile(OPEN_TILES[1][0]));
    addCommand(props, tx, ty, 1, 1, tile(OPEN_TILES[1][1]));
    // The TilemapUpdate rides on the gate entity itself, which is marked for removal in the same
    // add.
    add({std::make_shared<Remove>(), std::make_shared<TilemapUpdate>(std::move(cmds))});
}

void Gate::onDeath() {
    open();
    add({std::make_shared<Remove>()});
    // Without an engine the gate still opens and is marked for removal, but it drops no coins.
    ecs::Engine* const engine = this->engine();
    if (engine == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<ecs::Entity>> coins;
    for (int i = 0; i < COINS; ++i) {
        // Each coin has this gate as its source. Example: a gate at Pos (24, 32) starts its coins
        // at (32, 40), half its 16 by 16 box further on.
        coins.push_back(std::make_shared<Gold>(COIN_AMOUNT, this));
    }
    engine->addEntities(coins);
}

} // namespace entities
