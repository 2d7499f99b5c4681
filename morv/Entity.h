#pragma once

// Entity: one placed, animated instance of a Sprite (not the game's
// ecs::Entity). It plays one of the sprite's named animations: update(dt)
// steps through the frames by their durations, render draws the current frame
// through the sprite renderer with the instance's position, size, flips,
// scroll, wrap, colour map and offset mode.
//
// Stepping: +1 forward (direction 0 and any unknown value), -1 backward (1),
// ping-pong (2) forward then backward, the end frames each shown for two
// steps. A backward animation starts, and when looping restarts, at its last
// frame `to`. At an end, a non-looping animation clears `playing` and calls
// `stopped`. A frame whose duration is 0 or less, or an index that names no
// frame, lasts until changed: update does not step past it.
//
// `stopped` may change the instance but must not destroy it.

#include "morv/Bitmap.h"
#include "morv/Fn.h"
#include "morv/FrameBuffer.h"
#include "morv/IndexMap.h"
#include "morv/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace morv {

// How an instance's position is applied when it is drawn.
struct EntityOffsetMode {
    enum class Kind : uint8_t { NONE, PIVOT, ANCHOR };

    Kind kind = Kind::NONE;
    // PIVOT: fractions of the drawn area; ANCHOR: whole pixels.
    double x = 0;
    double y = 0;

    static const EntityOffsetMode NONE;
    static EntityOffsetMode PIVOT(double x, double y) { return {Kind::PIVOT, x, y}; }
    static EntityOffsetMode ANCHOR(int32_t x, int32_t y) {
        return {Kind::ANCHOR, double(x), double(y)};
    }

    bool operator==(const EntityOffsetMode&) const = default;
};

inline const EntityOffsetMode EntityOffsetMode::NONE{};

// The half of a ping-pong animation being played.
enum class PingPongCycle : uint8_t { F, B };

class Entity {
public:
    // On the animation "_all" over every frame, forward, at frame 0, looping.
    explicit Entity(std::shared_ptr<Sprite> sprite, bool playing = false,
                    std::shared_ptr<IndexMap> colorMap = nullptr);

    // May be null: the instance then neither advances nor draws.
    std::shared_ptr<Sprite> sprite;
    // Factor applied to the time given to update.
    double animationSpeed = 1;
    bool playing;
    // Whether an animation starts again at its end.
    bool loop = true;
    std::shared_ptr<IndexMap> colorMap;
    // Drawn area, handed to the renderer.
    int32_t width;
    int32_t height;
    bool wrap = false;
    double x = 0;
    double y = 0;
    bool flipX = false;
    bool flipY = false;
    int32_t scrollX = 0;
    int32_t scrollY = 0;
    EntityOffsetMode offset;
    int32_t currentFrameIndex = 0;
    // Called each time a non-looping animation reaches its end; does nothing
    // by default. Set to null, it raises "Null Function Pointer" then.
    Fn<void()> stopped;

    // The sprite's frame at currentFrameIndex, null when there is none.
    const SpriteFrame* currentFrame() const;
    // Name given to the last setAnimation that found its animation.
    const std::optional<std::string>& currentAnimaionName() const { return currentAnimationName_; }
    // Sum of the durations, in seconds, of the animation's frames; 0 when
    // from > to. Indices that name no frame count 0.
    double totalAnimationTime() const;
    // The animation being played, the time accumulated toward the next step
    // in seconds, and the ping-pong half.
    const SpriteAnimation& animation() const { return animation_; }
    double frameTime() const { return frameTime_; }
    PingPongCycle pingPongCycle() const { return pingPongCycle_; }

    // Selects the sprite's animation of that name. Another animation, or a
    // restart, starts over from its first frame with no accumulated time; the
    // animation already playing keeps its frame and time. An unknown name is
    // reported by a trace line and changes nothing.
    void setAnimation(const std::string& name, bool restart = false);
    // setAnimation(name) when a name is given, then playing; also when the
    // sprite has no such animation.
    void play(const std::optional<std::string>& name = std::nullopt);
    // One frame step.
    void nextFrame();
    // Steps while more than the current frame's duration has accumulated
    // (taken once, before stepping), then adds dt * animationSpeed: time given
    // now makes frames advance at the next update.
    void update(double dt = 0);
    void render(FrameBuffer& frameBuffer) const;

    // Draws the instance's current frame at (x, y), by default its own.
    static void entity(Bitmap& bitmap, const Entity& instance,
                       std::optional<double> x = std::nullopt,
                       std::optional<double> y = std::nullopt);

private:
    double frameTime_ = 0;
    PingPongCycle pingPongCycle_ = PingPongCycle::F;
    SpriteAnimation animation_;
    std::optional<std::string> currentAnimationName_;
};

} // namespace morv
