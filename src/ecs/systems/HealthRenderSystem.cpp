/*
 * For each member whose HealthBar timer is above 0, draws a frame and a health bar just above its
 * BoundingBox, positioned by its Pos. ratio clamps the health share to 0..1. barColor maps that
 * share to one of three colours, and renderEntity draws both rectangles.
 */
#include "src/ecs/systems/HealthRenderSystem.h"

#include "src/ecs/Entity.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Pos.h"

#include "morv/FrameBuffer.h"
#include "morv/Paint.h"

#include <algorithm>

namespace ecs::systems {

using components::BoundingBox;
using components::Health;
using components::HealthBar;
using components::Pos;

HealthRenderSystem::HealthRenderSystem()
    : RenderSystem(classes<BoundingBox, Health, HealthBar, Pos>()) {}

double HealthRenderSystem::ratio(double current, double max) {
    if (!(max > 0)) {
        return 0;
    }
    const double r = current / max;
    // Written so that NaN lands on 0.
    return r >= 1 ? 1 : r > 0 ? r : 0;
}

std::int32_t HealthRenderSystem::barColor(double ratio) {
    // The bounds are inclusive: a share of exactly 0.35 takes LOW_COLOR and exactly 0.65 takes
    // HALF_COLOR.
    if (ratio <= LOW) {
        return LOW_COLOR;
    }
    if (ratio <= HALF) {
        return HALF_COLOR;
    }
    return HIGH_COLOR;
}

void HealthRenderSystem::renderEntity(Entity& e, morv::FrameBuffer& target) {
    const HealthBar* const bar = e.peek<HealthBar>();
    const BoundingBox* const box = e.peek<BoundingBox>();
    const Health* const health = e.peek<Health>();
    const Pos* const pos = e.peek<Pos>();
    if (!bar || !box || !health || !pos || !(bar->time > 0)) {
        return;
    }
    const double x = pos->x + box->x;
    const double y = pos->y + box->y;
    const double share = ratio(health->current, health->max);
    // Fill 0 written transparently leaves the frame's inside as it was.
    morv::Paint::recti(target, target.round(x - 1), target.round(y - 3),
                       target.round(box->width + 2), 4, FRAME_COLOR, 0);
    // The bar's length is the share times the box width. With half the health and a 20-pixel box
    // it is round(10), and at a share of 0 it is round(0).
    morv::Paint::recti(target, target.round(x), target.round(y - 2),
                       target.round(share * box->width), 2, barColor(share), 0);
}

} // namespace ecs::systems
