/*
 * Mirrors BusyLevel's frame with plain structs and loops. The constructor copies the engine's
 * entities into archers, arrows and movers, and copies the particles, the recording's length, the
 * collision layer as a grid of flags and each drawn layer as a pre-drawn picture. frame() applies
 * keepBusy's upkeep; update() then runs controllers, arrow moves, hit counting, tile collision,
 * recording, replays, particles, archers and health bars in a fixed order; draw() clears to colour
 * 1, blends layers and sprites, then draws arrows, bars and particles. The trail step consumes
 * morv::RNG draws in the emitter's order, keeping the shared generator in step with the level. The
 * camera is fixed at construction.
 */
#include "bench/ecs/systems/PlainLevel.h"

#include "bench/support/PlainDrawing.h"

#include "src/ecs/IntervalSpawn.h"
#include "src/ecs/components/Arrow.h"
#include "src/ecs/components/BoundingBox.h"
#include "src/ecs/components/Controller.h"
#include "src/ecs/components/Direction.h"
#include "src/ecs/components/Distance.h"
#include "src/ecs/components/Health.h"
#include "src/ecs/components/HealthBar.h"
#include "src/ecs/components/Hitbox.h"
#include "src/ecs/components/ParticleEmitter.h"
#include "src/ecs/components/Play.h"
#include "src/ecs/components/Pos.h"
#include "src/ecs/components/Speed.h"
#include "src/ecs/components/Sprite.h"
#include "src/ecs/components/TilemapCollision.h"
#include "src/ecs/systems/ArrowRenderSystem.h"
#include "src/ecs/systems/HealthRenderSystem.h"

#include "morv/RNG.h"
#include "morv/Shape.h"
#include "morv/collisions/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bench::level {

namespace {

using ecs::systems::HealthRenderSystem;

// HitGroup's underlying value, used as a bit index in Box::hits masks and compared with
// Box::group.
int groupOf(HitGroup group) {
    return static_cast<int>(group);
}

} // namespace

PlainLevel::PlainLevel(const BusyLevel& level)
    : cameraX_(level.tileRender->scrollX()), cameraY_(level.tileRender->scrollY()) {
    // Flattens a Hitbox into a Box: its group, a mask with one bit per group it hits, whether it
    // has a callback, its size and shift; hits {PLAYER} sets bit groupOf(PLAYER).
    auto box = [](const Hitbox& h) {
        Box b{groupOf(h.hit_group),
              0,
              static_cast<bool>(h.callback),
              h.width,
              h.height,
              h.shift.x,
              h.shift.y};
        for (const HitGroup g : h.hits) {
            b.hits |= 1u << groupOf(g);
        }
        return b;
    };
    // Entities are sorted by kind in this order: spawners, then arrows, then anything with both
    // Pos and Sprite; all others are dropped.
    for (const auto& [id, entity] : level.engine.ent_map()) {
        const ecs::Entity& e = *entity;
        if (const auto spawn = e.get<ecs::IntervalSpawn>()) {
            // The i-th spawner met is placed as addArchers placed archer i, which matches only if
            // ent_map yields the archers in the order they were added.
            const auto i = static_cast<double>(archers_.size());
            archers_.push_back({20 + i * 22.0, CAMERA + 20 + static_cast<int>(i) % 3 * 10.0,
                                spawn->time, spawn->interval});
            continue;
        }
        const auto pos = e.get<Pos>();
        const auto dir = e.get<Direction>();
        if (const auto arrow = e.get<ecs::components::Arrow>()) {
            Arrow a;
            a.x = pos->x;
            a.y = pos->y;
            a.dx = dir->dx;
            a.dy = dir->dy;
            a.speed = e.get<Speed>()->value;
            a.traveled = e.get<Distance>()->traveled;
            // An arrow without a maximum gets 0, so update() marks it removed after its first
            // step.
            a.max = e.get<Distance>()->max.value_or(0);
            a.length = arrow->length;
            a.box = box(*e.get<Hitbox>());
            // Every arrow overwrites arrowBox_; the last one read becomes the box given to arrows
            // spawned later.
            arrowBox_ = a.box;
            const auto emitter = e.get<ParticleEmitter>();
            a.trail = {emitter->time,        emitter->interval_next, emitter->interval.from,
                       emitter->interval.to, emitter->ttl.from,      emitter->ttl.to,
                       emitter->colors};
            arrows_.push_back(std::move(a));
            continue;
        }
        const auto sprite = e.get<Sprite>();
        if (!pos || !sprite) {
            continue;
        }
        Mover m;
        m.x = pos->x;
        m.y = pos->y;
        // A position without a previous one reads as (0, 0).
        m.prevX = pos->prev ? pos->prev->x : 0;
        m.prevY = pos->prev ? pos->prev->y : 0;
        m.dx = dir->dx;
        m.dy = dir->dy;
        m.prevDx = dir->prev.dx;
        m.prevDy = dir->prev.dy;
        m.speed = e.get<Speed>()->value;
        m.controlled = e.has<Controller>();
        m.collides = e.has<TilemapCollision>();
        // Keeps a raw pointer into the level's sprite map, so the level must outlive this object.
        m.sprite = level.sprites->at(sprite->sprite).get();
        if (sprite->pivot) {
            m.pivotX = sprite->pivot->x;
            m.pivotY = sprite->pivot->y;
        }
        m.box = box(*e.get<Hitbox>());
        // Flattens each recorded entry into a Step: the last POS in it sets x and y, a DIR sets
        // turns and the heading, and an empty entry yields a default Step.
        if (const auto play = e.get<Play>()) {
            std::vector<Step> steps;
            for (const auto& entry : *play->data) {
                Step step;
                for (const Update& u : entry.value_or(std::vector<Update>{})) {
                    if (const auto* p = u.as<Update::PosArgs>()) {
                        step.x = p->x;
                        step.y = p->y;
                    } else if (const auto* d = u.as<Update::DirArgs>()) {
                        step.turns = true;
                        step.dx = d->dx;
                        step.dy = d->dy;
                    }
                }
                steps.push_back(step);
            }
            m.replay = static_cast<int>(replays_.size());
            // Copied so the replay resumes from the same entry as the level's Play.
            m.next = play->next;
            replays_.push_back(std::move(steps));
        }
        if (const auto bar = e.get<HealthBar>()) {
            // True only for the knights whose bar is in level.bars, the ones keepBusy refreshes.
            m.bar = std::find(level.bars.begin(), level.bars.end(), bar) != level.bars.end();
            m.barTime = bar->time;
            const auto bb = e.get<BoundingBox>();
            m.boxX = bb->x;
            m.boxY = bb->y;
            m.boxWidth = bb->width;
            m.boxHeight = bb->height;
            m.health = e.get<Health>()->current;
            m.maxHealth = e.get<Health>()->max;
        }
        movers_.push_back(std::move(m));
    }
    for (const auto& p : level.particles->particles) {
        particles_.push_back({p.pos.x, p.pos.y, p.vel.x, p.vel.y, p.time, p.ttl, p.color});
    }
    // Only non-empty updates are counted, each as a (0, 0) entry; the upkeep uses nothing but the
    // size, for the 4096 limit.
    for (const auto& update : *level.record->updates) {
        if (update) {
            recording_.emplace_back(0, 0);
        }
    }

    // The collision layer as a grid of flags.
    solidColumns_ = level.collision->hTiles();
    solidLines_ = level.collision->vTiles();
    solid_.resize(static_cast<std::size_t>(solidColumns_) * solidLines_);
    for (int32_t line = 0; line < solidLines_; ++line) {
        for (int32_t col = 0; col < solidColumns_; ++col) {
            // A cell is solid when the collision map holds any tile there.
            solid_[static_cast<std::size_t>(line * solidColumns_ + col)] =
                level.collision->get(col, line) != nullptr;
        }
    }
    // Each drawn layer's picture, drawn once: its tiles are never turned.
    for (const auto& map : level.drawn) {
        Layer layer;
        // The units layer's pass also draws every mover's sprite, so sprites land above the layers
        // drawn before it and below those after.
        layer.units = map->name == "units";
        layer.width = map->pixelWidth();
        layer.height = map->pixelHeight();
        layer.scrollY = map->scrollY;
        layer.picture.resize(static_cast<std::size_t>(layer.width) * layer.height);
        const std::vector<uint8_t>& tiles = *map->tileset->tilesData();
        for (int32_t line = 0; line < map->vTiles(); ++line) {
            for (int32_t col = 0; col < map->hTiles(); ++col) {
                if (const auto cell = map->get(col, line)) {
                    for (int32_t r = 0; r < TILE; ++r) {
                        // Tile k's data starts at byte k * 64 and its row r at k * 64 + r * 8;
                        // each of the 8 rows is copied into the picture at the cell's pixel
                        // position.
                        std::memcpy(
                            &layer.picture[static_cast<std::size_t>(
                                (line * TILE + r) * layer.width + col * TILE)],
                            &tiles[static_cast<std::size_t>((cell->index * TILE + r) * TILE)],
                            TILE);
                    }
                }
            }
        }
        layers_.push_back(std::move(layer));
    }
}

void PlainLevel::frame(std::vector<uint8_t>& screen) {
    // The level's upkeep (BusyLevel::keepBusy).
    for (Mover& m : movers_) {
        // Only bars listed in level.bars are reset to 3, as showBars does.
        m.barTime = m.bar ? 3 : m.barTime;
        if (m.replay >= 0 && m.next >= GHOST_FRAMES) {
            m.next = 0;
        }
    }
    if (recording_.size() > 4096) {
        recording_.clear();
    }
    // Update then draw, the order of engine.update and engine.render in BusyLevel::frame.
    update();
    draw(screen);
}

void PlainLevel::update() {
    // Controller: the pad is left alone.
    for (Mover& m : movers_) {
        // With the pad untouched, a controlled mover keeps its old heading as previous and stops.
        if (m.controlled) {
            m.prevDx = m.dx;
            m.prevDy = m.dy;
            m.dx = 0;
            m.dy = 0;
        }
    }
    // Moves and distances.
    for (Arrow& a : arrows_) {
        // Each frame moves dir * speed * DT: (0.6, 0.8) at 100 gives (1, 1.333), 1.667 pixels, so
        // the 75-pixel limit is reached after about 45 frames.
        const double sx = a.dx * a.speed * DT;
        const double sy = a.dy * a.speed * DT;
        a.x += sx;
        a.y += sy;
        a.traveled += std::sqrt(sx * sx + sy * sy);
        // Removal is sticky and deferred: a removed arrow still takes part in this frame's hits
        // and trail before it is erased below.
        a.removed = a.removed || a.max <= a.traveled;
    }
    // Hits: every box against every box whose group it hits and that has a
    // callback to call.
    auto overlap = [](double ax, double ay, const Box& a, double bx, double by, const Box& b) {
        return std::abs(ax + a.shiftX - bx - b.shiftX) * 2 <= a.width + b.width &&
               std::abs(ay + a.shiftY - by - b.shiftY) * 2 <= a.height + b.height;
    };
    auto hitsFrom = [&](double ax, double ay, const Box& a) {
        for (const Mover& b : movers_) {
            // A pair counts when b is in another group, b's mask has a's group and b has a
            // callback; hits_ only counts, nothing is moved or changed.
            if (b.box.group != a.group && (b.box.hits >> a.group & 1u) && b.box.callback &&
                overlap(ax, ay, a, b.x, b.y, b.box)) {
                ++hits_;
            }
        }
        for (const Arrow& b : arrows_) {
            if (b.box.group != a.group && (b.box.hits >> a.group & 1u) && b.box.callback &&
                overlap(ax, ay, a, b.x, b.y, b.box)) {
                ++hits_;
            }
        }
    };
    for (const Mover& m : movers_) {
        hitsFrom(m.x, m.y, m.box);
    }
    for (const Arrow& a : arrows_) {
        hitsFrom(a.x, a.y, a.box);
    }
    // The ground movers against the collision layer's cells round them.
    for (Mover& m : movers_) {
        if (!m.collides) {
            continue;
        }
        // A zero heading gives no step instead of dividing by zero; otherwise the step is speed *
        // DT along the unit heading.
        const double length = std::sqrt(m.dx * m.dx + m.dy * m.dy);
        const double nx = length != 0 ? m.dx / length : 0;
        const double ny = length != 0 ? m.dy / length : 0;
        double x = m.x + nx * m.speed * DT;
        double y = m.y + ny * m.speed * DT;
        // floor rather than truncation, so a coordinate just below 0 maps to tile -1, which the
        // test below treats as wall.
        const auto i0 = static_cast<int64_t>(std::floor(x / TILE));
        const auto j0 = static_cast<int64_t>(std::floor(y / TILE));
        for (int64_t i = i0 - 1; i <= i0 + 1; ++i) {
            for (int64_t j = j0 - 1; j <= j0 + 1; ++j) {
                // The 3 x 3 cells round the new tile are visited column by column; cells off the
                // map count as walls.
                const bool wall = i < 0 || j < 0 || i >= solidColumns_ || j >= solidLines_ ||
                                  solid_[static_cast<std::size_t>(j * solidColumns_ + i)];
                if (!wall) {
                    continue;
                }
                const auto r = morv::collisions::Collider::collide(
                    morv::Shape::CIRCLE(x, y, 4),
                    morv::Shape::RECT(i * TILE + TILE / 2.0, j * TILE + TILE / 2.0, TILE, TILE));
                // Each push-out is applied at once, so later cells test the corrected centre of
                // the radius-4 circle.
                if (r.isOffset()) {
                    x -= r.x;
                    y -= r.y;
                }
            }
        }
        // Previous positions move on only for movers that collide with tiles.
        m.prevX = m.x;
        m.prevY = m.y;
        m.x = x;
        m.y = y;
    }
    // The player's recording, and the replays.
    for (const Mover& m : movers_) {
        if (m.controlled) {
            recording_.emplace_back(m.x, m.y);
        }
    }
    // Replays run after tile collision and overwrite its result; next stays below 600 because the
    // upkeep rewinds it there and every replay has 600 steps.
    for (Mover& m : movers_) {
        if (m.replay < 0) {
            continue;
        }
        const Step& step =
            replays_[static_cast<std::size_t>(m.replay)][static_cast<std::size_t>(m.next)];
        m.x = step.x;
        m.y = step.y;
        if (step.turns) {
            m.dx = step.dx;
            m.dy = step.dy;
        }
        ++m.next;
    }
    // Particles: the old ones age and move, then each trail emits.
    std::erase_if(particles_, [](const Particle& p) { return !(p.time < p.ttl); });
    for (Particle& p : particles_) {
        p.x += p.vx * DT;
        p.y += p.vy * DT;
        p.time += DT;
    }
    for (Arrow& a : arrows_) {
        Emitter& e = a.trail;
        // An emitter whose time is below next only accumulates DT; otherwise it emits once, draws
        // a new interval and subtracts it, so time 0.1 with a new next of 0.02 leaves 0.08 and
        // emits again next frame.
        if (e.time < e.next) {
            e.time += DT;
            continue;
        }
        // The same draws as the emitter's, in the same order: one particle of
        // no speed at the arrow, its angle, lifetime, colour and sizes.
        morv::RNG::rangei(1, 1);
        morv::RNG::rangef(0, 0);
        morv::RNG::rangef(0, 0);
        morv::RNG::rangef(0, 0);
        const double ttl = morv::RNG::rangef(e.ttlFrom, e.ttlTo);
        const int32_t* color = morv::RNG::oneof(e.colors);
        morv::RNG::rangef(1, 1);
        morv::RNG::rangef(1, 1);
        // An empty colour list gives colour 0, which put() skips.
        particles_.push_back({a.x, a.y, 0, 0, 0, ttl, color ? *color : 0});
        e.next = morv::RNG::rangef(e.from, e.to);
        e.time -= e.next;
    }
    // The archers' arrows.
    for (Archer& archer : archers_) {
        // When due, the archer spawns an arrow and subtracts the interval without adding DT that
        // frame; otherwise time grows by DT.
        if (archer.time >= archer.interval) {
            Arrow a;
            a.x = archer.x;
            a.y = archer.y;
            a.dx = 0.6;
            a.dy = 0.8;
            a.speed = 100;
            a.max = 75;
            a.length = 3;
            a.box = arrowBox_;
            a.trail = {0.1, morv::RNG::rangef(0.01, 0.05), 0.01, 0.05, 0.4, 0.75, {25, 22}};
            arrows_.push_back(std::move(a));
            archer.time -= archer.interval;
        } else {
            archer.time += DT;
        }
    }
    // Erased after their last trail particle; arrows spawned this frame are not yet marked
    // removed.
    std::erase_if(arrows_, [](const Arrow& a) { return a.removed; });
    for (Mover& m : movers_) {
        if (m.maxHealth > 0 && m.barTime > 0) {
            // Bar time counts down by DT per frame and stops at 0.
            m.barTime = std::max(0.0, m.barTime - DT);
        }
    }
}

// Level coordinates minus the camera, truncated to whole pixels; points off screen and colour 0
// are skipped.
void PlainLevel::put(std::vector<uint8_t>& screen, int64_t x, int64_t y, int32_t color) const {
    y -= static_cast<int64_t>(cameraY_);
    x -= static_cast<int64_t>(cameraX_);
    if (x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT && color != 0) {
        screen[static_cast<std::size_t>(y * WIDTH + x)] = static_cast<uint8_t>(color);
    }
}

// Fills columns x0 up to but not including x1 on line y, clipped to the screen; nothing is drawn
// when clipping leaves x0 >= x1.
void PlainLevel::row(std::vector<uint8_t>& screen, int64_t x0, int64_t x1, int64_t y,
                     int32_t color) const {
    y -= static_cast<int64_t>(cameraY_);
    x0 = std::max<int64_t>(x0 - static_cast<int64_t>(cameraX_), 0);
    x1 = std::min<int64_t>(x1 - static_cast<int64_t>(cameraX_), WIDTH);
    if (y >= 0 && y < HEIGHT && x0 < x1) {
        fillRow(&screen[static_cast<std::size_t>(y * WIDTH + x0)], static_cast<uint8_t>(color),
                x1 - x0);
    }
}

void PlainLevel::draw(std::vector<uint8_t>& screen) const {
    std::memset(screen.data(), 1, screen.size());
    for (const Layer& layer : layers_) {
        const auto top = static_cast<int64_t>(layer.scrollY);
        for (int64_t y = 0; y < HEIGHT; ++y) {
            // Picture lines outside the layer are skipped, and each row is cut to the screen
            // width.
            if (y + top >= 0 && y + top < layer.height) {
                blendRow(&screen[static_cast<std::size_t>(y * WIDTH)],
                         &layer.picture[static_cast<std::size_t>((y + top) * layer.width)],
                         std::min<int64_t>(WIDTH, layer.width));
            }
        }
        if (!layer.units) {
            continue;
        }
        for (const Mover& m : movers_) {
            const morv::Sprite& s = *m.sprite;
            const int64_t w = s.width(), h = s.height();
            // Sprite top-left is position minus camera minus the pivot's share of its size; i0..i1
            // and j0..j1 clip it to the screen, and a sprite wholly off to the side has i0 >= i1,
            // so no rows are drawn.
            const auto left = static_cast<int64_t>(m.x - cameraX_ - m.pivotX * w);
            const auto top = static_cast<int64_t>(m.y - cameraY_ - m.pivotY * h);
            const int64_t i0 = std::max<int64_t>(0, -left), i1 = std::min<int64_t>(w, WIDTH - left);
            const int64_t j0 = std::max<int64_t>(0, -top), j1 = std::min<int64_t>(h, HEIGHT - top);
            const uint8_t* pixels = s.frames()[0].data.data();
            for (int64_t j = j0; j < j1 && i0 < i1; ++j) {
                blendRow(&screen[static_cast<std::size_t>((top + j) * WIDTH + left + i0)],
                         pixels + j * w + i0, i1 - i0);
            }
        }
    }
    // From here on in level coordinates, through the camera's whole part.
    for (const Arrow& a : arrows_) {
        // A line from the tail, length back along the heading, to the tip: at (100, 200) with
        // length 3 and heading (0.6, 0.8) it runs from (98, 197) and draws (98, 197), (99, 198),
        // (99, 199), max(dx, dy) pixels with the tip itself left out.
        const auto x0 = static_cast<int32_t>(a.x - a.dx * a.length);
        const auto y0 = static_cast<int32_t>(a.y - a.dy * a.length);
        const auto x1 = static_cast<int32_t>(a.x);
        const auto y1 = static_cast<int32_t>(a.y);
        const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        const int32_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
        const bool alongX = dx > dy;
        const double slope =
            alongX ? static_cast<double>(dy) / dx : static_cast<double>(dx) / std::max(dy, 1);
        int32_t x = x0, y = y0;
        double acc = 0;
        for (int32_t n = 0, steps = std::max(dx, dy); n < steps; ++n) {
            put(screen, x, y, ecs::systems::ArrowRenderSystem::COLOR);
            const double next = acc + slope;
            // When the running error passes 0.5 the minor axis steps too and the error drops by 1.
            const bool carry = next > 0.5;
            x += alongX ? sx : (carry ? sx : 0);
            y += alongX ? (carry ? sy : 0) : sy;
            acc = carry ? next - 1 : next;
        }
    }
    for (const Mover& m : movers_) {
        if (!(m.maxHealth > 0) || !(m.barTime > 0)) {
            continue;
        }
        const double x = m.x + m.boxX;
        const double y = m.y + m.boxY;
        // Health share clamped to [0, 1] picks the bar colour by HealthRenderSystem's thresholds.
        const double share = std::clamp(m.health / m.maxHealth, 0.0, 1.0);
        const int32_t color = share <= HealthRenderSystem::LOW    ? HealthRenderSystem::LOW_COLOR
                              : share <= HealthRenderSystem::HALF ? HealthRenderSystem::HALF_COLOR
                                                                  : HealthRenderSystem::HIGH_COLOR;
        // The frame sits 1 pixel left of and 3 above the box, box width + 2 across: a top row,
        // side pixels on the next two lines, a bottom row; inside, share * width pixels fill two
        // lines, so width 13 at half health gives 6.
        const auto left = static_cast<int64_t>(x - 1);
        const auto top = static_cast<int64_t>(y - 3);
        const int64_t right = left + static_cast<int64_t>(m.boxWidth + 2);
        row(screen, left, right, top, HealthRenderSystem::FRAME_COLOR);
        for (int64_t r = top + 1; r < top + 3; ++r) {
            put(screen, left, r, HealthRenderSystem::FRAME_COLOR);
            put(screen, right - 1, r, HealthRenderSystem::FRAME_COLOR);
        }
        row(screen, left, right, top + 3, HealthRenderSystem::FRAME_COLOR);
        const auto barLeft = static_cast<int64_t>(x);
        const auto barTop = static_cast<int64_t>(y - 2);
        const int64_t barRight = barLeft + static_cast<int64_t>(share * m.boxWidth);
        row(screen, barLeft, barRight, barTop, color);
        row(screen, barLeft, barRight, barTop + 1, color);
    }
    for (const Particle& p : particles_) {
        // Particles are truncated to whole pixels and drawn last, above layers, sprites, arrows
        // and bars.
        put(screen, static_cast<int64_t>(p.x), static_cast<int64_t>(p.y), p.color);
    }
}

} // namespace bench::level
