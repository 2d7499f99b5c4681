/*
 * Plays an Entity's animation and draws it. The constructor starts on the "_all" range over every
 * frame, and setAnimation later replaces it with a copy of one of the sprite's named animations.
 * update turns elapsed time into calls to nextFrame, one for each frame duration that has passed.
 * nextFrame moves currentFrameIndex within from .. to and settles what happens at an end: a
 * ping-pong turn, a stop that calls stopped, or a restart. entity copies the instance's fields
 * into SpriteOptions and picks the sprite call that matches the offset mode.
 */
#include "morv/Entity.h"

#include "morv/Trace.h"

#include <algorithm>
#include <cmath>

namespace morv {

namespace {

// nextFrame tests only for BACKWARD and PING_PONG, so any other direction value steps forward.
constexpr int32_t FORWARD = 0;
constexpr int32_t BACKWARD = 1;
constexpr int32_t PING_PONG = 2;

SpriteAnimation allFrames(const Sprite* sprite) {
    const auto count = sprite ? static_cast<int64_t>(sprite->frames().size()) : 0;
    // With no sprite or no frames, to is -1, so from > to; 5 frames give 0 .. 4. The count is
    // capped at INT32_MAX before subtracting, so the cast stays in range.
    return SpriteAnimation{"_all", 0, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX) - 1),
                           FORWARD};
}

// Where an animation starts, and where a looping one starts again.
int32_t startFrame(const SpriteAnimation& animation) {
    return animation.direction == BACKWARD ? animation.to : animation.from;
}

} // namespace

Entity::Entity(std::shared_ptr<Sprite> sprite, bool playing, std::shared_ptr<IndexMap> colorMap)
    : sprite(std::move(sprite)), playing(playing), colorMap(std::move(colorMap)),
      width(this->sprite ? this->sprite->width() : 0),
      height(this->sprite ? this->sprite->height() : 0), stopped([] {}),
      animation_(allFrames(this->sprite.get())) {}

const SpriteFrame* Entity::currentFrame() const {
    return sprite ? sprite->frame(currentFrameIndex) : nullptr;
}

double Entity::totalAnimationTime() const {
    if (!sprite) {
        return 0;
    }
    // Only indices that name frames contribute, so a range from a damaged
    // cartridge costs no more than the sprite's frame count.
    const int64_t last = static_cast<int64_t>(sprite->frames().size()) - 1;
    // For example, from -3 and to 100 with 4 frames sum frames 0 .. 3.
    const int64_t from = std::max<int64_t>(animation_.from, 0);
    const int64_t to = std::min<int64_t>(animation_.to, last);
    double total = 0;
    for (int64_t i = from; i <= to; ++i) {
        // Durations are in milliseconds; the sum is in seconds.
        total += sprite->frames()[static_cast<size_t>(i)].duration / 1000.0;
    }
    return total;
}

void Entity::setAnimation(const std::string& name, bool restart) {
    const SpriteAnimation* found = nullptr;
    if (sprite) {
        if (auto it = sprite->animations.find(name); it != sprite->animations.end()) {
            found = &it->second;
        }
    }
    if (!found) {
        trace("morv/Entity", 129, "No animation named <" + name + ">");
        return;
    }
    // The name stored in the animation is compared, not the map key.
    if (found->name != animation_.name || restart) {
        frameTime_ = 0;
        currentFrameIndex = startFrame(*found);
        if (found->direction == PING_PONG) {
            pingPongCycle_ = PingPongCycle::F;
        }
    }
    // The animation is copied even when the name is unchanged, which picks up the sprite's current
    // definition.
    animation_ = *found;
    currentAnimationName_ = name;
}

void Entity::play(const std::optional<std::string>& name) {
    if (name) {
        setAnimation(*name);
    }
    playing = true;
}

void Entity::nextFrame() {
    const int32_t direction = animation_.direction;
    int64_t step = 1;
    if (direction == BACKWARD) {
        step = -1;
    } else if (direction == PING_PONG) {
        step = pingPongCycle_ == PingPongCycle::F ? 1 : -1;
    }
    // In 64 bits: an index at either end of the 32-bit range must not wrap.
    int64_t index = int64_t{currentFrameIndex} + step;
    bool atEnd = false;
    // For example, going forward over 2 .. 5 from frame 5 gives 6, which is held at 5 and marks
    // the end; the end frame is therefore shown for one more step.
    if (index > animation_.to) {
        index = animation_.to;
        atEnd = true;
    }
    if (index < animation_.from) {
        index = animation_.from;
        atEnd = true;
    }
    currentFrameIndex = static_cast<int32_t>(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX));
    if (!atEnd) {
        return;
    }
    // At the forward end, ping-pong turns back without stopping, even when it does not loop.
    if (direction == PING_PONG && pingPongCycle_ == PingPongCycle::F) {
        pingPongCycle_ = PingPongCycle::B;
        return;
    }
    if (!loop) {
        playing = false;
        // After stopped returns, nothing more of the instance is read.
        stopped();
        return;
    }
    if (direction == PING_PONG) {
        // currentFrameIndex stays at from, so the next forward step moves on from the first frame.
        pingPongCycle_ = PingPongCycle::F;
        return;
    }
    currentFrameIndex = startFrame(animation_);
}

void Entity::update(double dt) {
    if (!sprite || !playing) {
        return;
    }
    // A frame of no positive duration (or no frame at all) would never let the
    // loop below end: it lasts until something else changes the frame. So does
    // an accumulated time that is no longer finite.
    if (const SpriteFrame* frame = currentFrame(); frame && frame->duration > 0) {
        // For example, a 100 ms frame with 0.25 s accumulated steps twice (0.25, then 0.15) and
        // leaves 0.05.
        const double d = frame->duration / 1000.0;
        // The comparison is strict, so exactly one duration does not step.
        while (frameTime_ > d && std::isfinite(frameTime_)) {
            frameTime_ -= d;
            nextFrame();
        }
    }
    frameTime_ = dt * animationSpeed + frameTime_;
}

void Entity::render(FrameBuffer& frameBuffer) const {
    entity(frameBuffer, *this, x, y);
}

void Entity::entity(Bitmap& bitmap, const Entity& instance, std::optional<double> x,
                    std::optional<double> y) {
    // Held for the call: the sprite field may be reassigned meanwhile.
    const std::shared_ptr<const Sprite> sprite = instance.sprite;
    if (!sprite) {
        return;
    }
    SpriteOptions options;
    options.width = instance.width;
    options.height = instance.height;
    // Without a given position, the instance's own x and y are used.
    options.x = x.value_or(instance.x);
    options.y = y.value_or(instance.y);
    options.flipX = instance.flipX;
    options.flipY = instance.flipY;
    options.frame = instance.currentFrameIndex;
    options.scrollX = instance.scrollX;
    options.scrollY = instance.scrollY;
    options.wrap = instance.wrap;
    const IndexMap* colorMap = instance.colorMap.get();
    switch (instance.offset.kind) {
    case EntityOffsetMode::Kind::NONE:
        Sprite::sprite(bitmap, *sprite, options, colorMap);
        break;
    case EntityOffsetMode::Kind::PIVOT:
        Sprite::sprite_pivot(bitmap, *sprite, options, instance.offset.x, instance.offset.y,
                             colorMap);
        break;
    case EntityOffsetMode::Kind::ANCHOR:
        // The anchor was stored as whole pixels in doubles; here it is turned back into integers.
        Sprite::sprite_anchor(bitmap, *sprite, options, toInt(instance.offset.x),
                              toInt(instance.offset.y), colorMap);
        break;
    }
}

} // namespace morv
