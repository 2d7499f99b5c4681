#pragma once

// PlainLevel: the busy level's frame (BusyLevel.h) as plain loops over plain
// arrays: the work of every system that has members there, in the frame's
// order (the controller, the arrows' moves and distances, the hit pairs, the
// ground movers against the collision layer, the player's recording, the
// replays, the particles and the arrows' trails, the archers' spawns, the
// removals, the health bars), then the same drawing into a plain picture:
// the fill, each layer's rows from a picture a plain loop drew once, the
// ground units' sprite rows between them, the arrows' line walks, the health
// bars' rows and the particles' pixels.
//
// Built from a level between two frames, frame() gives the picture the
// level's next frame gives, when the random source is in the same state.

#include "bench/ecs/systems/BusyLevel.h"

#include <cstdint>
#include <vector>

namespace bench::level {

class PlainLevel {
public:
    explicit PlainLevel(const BusyLevel& level);

    // One frame into screen (WIDTH x HEIGHT palette indices).
    void frame(std::vector<uint8_t>& screen);

    std::size_t arrows() const { return arrows_.size(); }
    std::size_t particles() const { return particles_.size(); }

private:
    struct Box {
        int group = 0;
        // Bit g: hits group g.
        unsigned hits = 0;
        bool callback = false;
        double width = 0, height = 0, shiftX = 0, shiftY = 0;
    };
    // The player, the knights and the replayed units, in the order the
    // engine visits them.
    struct Mover {
        double x = 0, y = 0, prevX = 0, prevY = 0;
        double dx = 0, dy = 0, prevDx = 0, prevDy = 0;
        double speed = 0;
        bool controlled = false;
        bool collides = false;
        const morv::Sprite* sprite = nullptr;
        double pivotX = 0.5, pivotY = 0.5;
        Box box;
        // The replay's frames, or -1 for none.
        int replay = -1;
        int next = 0;
        // The health bar, when showing.
        bool bar = false;
        double barTime = 0;
        double boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
        double health = 0, maxHealth = 0;
    };
    struct Emitter {
        double time = 0, next = 0, from = 0, to = 0;
        double ttlFrom = 0, ttlTo = 0;
        std::vector<int32_t> colors;
    };
    struct Arrow {
        double x = 0, y = 0, dx = 0, dy = 0, speed = 0, traveled = 0, max = 0, length = 0;
        bool removed = false;
        Box box;
        Emitter trail;
    };
    struct Particle {
        double x = 0, y = 0, vx = 0, vy = 0, time = 0, ttl = 0;
        int32_t color = 0;
    };
    struct Archer {
        double x = 0, y = 0, time = 0, interval = 0;
    };
    struct Step {
        double x = 0, y = 0;
        bool turns = false;
        double dx = 0, dy = 0;
    };
    struct Layer {
        bool units = false;
        std::vector<uint8_t> picture;
        int32_t width = 0, height = 0;
        double scrollY = 0;
    };

    void update();
    void draw(std::vector<uint8_t>& screen) const;
    void put(std::vector<uint8_t>& screen, int64_t x, int64_t y, int32_t color) const;
    void row(std::vector<uint8_t>& screen, int64_t x0, int64_t x1, int64_t y, int32_t color) const;

    std::vector<Mover> movers_;
    std::vector<Arrow> arrows_;
    std::vector<Particle> particles_;
    std::vector<Archer> archers_;
    std::vector<std::vector<Step>> replays_;
    std::vector<std::pair<double, double>> recording_;
    std::vector<Layer> layers_;
    std::vector<uint8_t> solid_;
    int32_t solidColumns_ = 0, solidLines_ = 0;
    double cameraX_ = 0, cameraY_ = 0;
    Box arrowBox_;
    uint64_t hits_ = 0;
};

} // namespace bench::level
