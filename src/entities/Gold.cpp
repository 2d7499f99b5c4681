/*
 * Builds a coin that first slides from a start point to a random nearby point and only then
 * becomes collectable. startPoint picks the start, and a Reposition component moves the coin to
 * the scatter point over a random time. When the slide ends, slideEnd adds a Collect, whose
 * callback plays the coin sound and adds a GoldAmount to the collector. The callbacks hold a weak
 * EntityRef: if the coin is gone the sound is skipped, but the collector still gets its gold.
 */
#include "src/entities/Gold.h"

#include "src/ecs/EntityRef.h"
#include "src/ecs/components/Collect.h"
#include "src/ecs/components/GoldAmount.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Reposition.h"
#include "src/ecs/components/Sound.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/SpriteRender.h"

#include "kit/Random.h"
#include "morv/RNG.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace entities {

namespace {

using namespace ecs::components;

constexpr const char* SPRITE = "sp_coin";
constexpr const char* SOUND = "coin";
// The slide out lasts between these many seconds, at this many pixels per
// second on average: farther coins take longer.
constexpr double SCATTER_TIME_MIN = 0.5;
constexpr double SCATTER_TIME_MAX = 1.5;
constexpr double SCATTER_SPEED = 40;

// Only half the box's width and height are added; the box's shift is not applied.
std::shared_ptr<Pos> startPoint(const ecs::Entity* source) {
    if (source == nullptr) {
        return std::make_shared<Pos>();
    }
    const std::shared_ptr<Pos> pos = source->get<Pos>();
    std::shared_ptr<Pos> start = pos ? pos->clone() : std::make_shared<Pos>();
    if (const std::shared_ptr<Hitbox> box = source->get<Hitbox>()) {
        // Example: a Pos of (24, 32) with a 16 by 16 box gives a start of (32, 40).
        start->x += box->width / 2;
        start->y += box->height / 2;
    }
    return start;
}

} // namespace

Gold::Gold(std::int32_t amount, const ecs::Entity* source) : ecs::Entity("Gold") {
    ecs::EntityRef<Gold> self(*this);
    std::shared_ptr<Pos> start = startPoint(source);
    // Straight from the platform's random, not the console's RNG.
    const double angle = 2 * std::numbers::pi * kit::Random::uniform();
    // The slide distance is SCATTER_SPEED times this time: 0.5 s gives 20 pixels, 1.5 s gives 60.
    const double time = morv::RNG::rangef(SCATTER_TIME_MIN, SCATTER_TIME_MAX);
    // Example: an angle of 0 with a time of 1 puts the scatter point 40 pixels to the right of the
    // start.
    auto scatter = std::make_shared<Pos>(start->x + std::cos(angle) * SCATTER_SPEED * time,
                                         start->y + std::sin(angle) * SCATTER_SPEED * time);

    Collect::Callback collected = [self, amount](ecs::Entity& collector) {
        if (const auto me = self.lock()) {
            me->add({std::make_shared<Sound>(SOUND)});
        }
        // This runs even when the coin entity no longer exists.
        collector.add({std::make_shared<GoldAmount>(amount)});
    };
    auto slideEnd = [self, collected]() {
        if (const auto me = self.lock()) {
            me->add({std::make_shared<Collect>(collected)});
        }
    };

    // The Reposition holds the same Pos object that the coin carries as its own position.
    auto reposition = std::make_shared<Reposition>(start, std::move(scatter), time, slideEnd);
    add({std::move(start), std::make_shared<Sprite>(SPRITE), std::make_shared<SpriteRender>(),
         std::move(reposition)});
}

} // namespace entities
