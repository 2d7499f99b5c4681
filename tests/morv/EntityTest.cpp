/*
 * Tests Entity's animation: which frames it steps through for each animation kind and loop
 * setting, and how update turns elapsed time into steps. It also covers how setAnimation and play
 * pick animations, and edges such as unknown names, zero durations, infinite time or a null
 * stopped callback. It ends with how render places the current frame by offset mode. fourFrames
 * builds the sprite most tests share; add_animation's last argument picks the direction, which the
 * step table shows as 0 forward, 1 backward and 2 ping-pong.
 */
#include "morv/Entity.h"

#include "morv/FrameBuffer.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Picture.h"
#include "tests/support/TraceCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using morv::Entity;
using morv::EntityOffsetMode;
using morv::PingPongCycle;
using morv::Sprite;
using test::grid;
using test::picture;
using test::pixels;

// A 2 x 1 sprite of four frames of the given duration: frame n is solid n + 1.
std::shared_ptr<Sprite> fourFrames(int32_t duration = 100) {
    // Durations of 100 count as 0.1 s per frame in update and 0.4 s for all four, as
    // totalAnimationTime shows.
    std::vector<morv::SpriteFrame> frames;
    for (uint8_t n = 0; n < 4; ++n) {
        frames.emplace_back(std::vector<uint8_t>(2, n + 1), duration);
    }
    auto sprite = std::make_shared<Sprite>("s", 2, 1, 0, 0, std::move(frames));
    sprite->add_animation("fwd", 0, 2, 0);
    sprite->add_animation("back", 0, 2, 1);
    sprite->add_animation("pong", 0, 2, 2);
    sprite->add_animation("tail", 1, 3, 0);
    return sprite;
}

struct Steps {
    std::vector<int32_t> frames;
    int stoppedCalls = 0;
    bool playing = true;
};

// The frame after selecting the animation, then after each of n steps.
Steps step(const std::string& animation, bool loop, int n) {
    // A fresh sprite and entity for each call, so cases share no state; stopped only counts into
    // out.
    Entity e = fourFrames()->entity();
    e.loop = loop;
    Steps out;
    e.stopped = [&out] { ++out.stoppedCalls; };
    e.play(animation);
    out.frames.push_back(e.currentFrameIndex);
    // Stepping ends once playing turns false, so a non-looping run records its last frame a second
    // time: fwd gives 0, 1, 2, then a step at the end that stays on 2.
    for (int i = 0; i < n && e.playing; ++i) {
        e.nextFrame();
        out.frames.push_back(e.currentFrameIndex);
    }
    out.playing = e.playing;
    return out;
}

TEST(Entity, StepSequences) {
    struct Case {
        const char* animation;
        bool loop;
        std::vector<int32_t> frames;
        int stoppedCalls;
    } cases[] = {
        {"fwd", true, {0, 1, 2, 0, 1, 2, 0, 1, 2}, 0},
        {"fwd", false, {0, 1, 2, 2}, 1},
        {"pong", true, {0, 1, 2, 2, 1, 0, 0, 1, 2}, 0},
        {"pong", false, {0, 1, 2, 2, 1, 0, 0}, 1},
        // A backward animation starts, and starts again, at its last frame.
        {"back", true, {2, 1, 0, 2, 1, 0, 2, 1, 0}, 0},
        {"back", false, {2, 1, 0, 0}, 1},
        {"tail", true, {1, 2, 3, 1, 2, 3, 1, 2, 3}, 0},
    };
    // Ping-pong shows each end frame twice when it turns, as in 0, 1, 2, 2, 1, 0, 0.
    for (const Case& c : cases) {
        const Steps s = step(c.animation, c.loop, 8);
        EXPECT_EQ(s.frames, c.frames) << c.animation << (c.loop ? " looping" : "");
        EXPECT_EQ(s.stoppedCalls, c.stoppedCalls) << c.animation;
        EXPECT_EQ(s.playing, c.loop) << c.animation;
    }
}

TEST(Entity, ANewInstancePlaysNothingOnEveryFrameFromFrameZero) {
    auto sprite = fourFrames();
    auto colors = std::make_shared<morv::IndexMap>();
    // entity(x, y, colorMap) keeps these as given; with no animation chosen, it spans the whole
    // sprite as _all, frames 0 to 3.
    const Entity e = sprite->entity(3, 4, colors);
    EXPECT_EQ(e.sprite, sprite);
    EXPECT_FALSE(e.playing);
    EXPECT_TRUE(e.loop);
    EXPECT_EQ(e.colorMap, colors);
    EXPECT_EQ(e.x, 3.0);
    EXPECT_EQ(e.y, 4.0);
    EXPECT_EQ(e.width, 2);
    EXPECT_EQ(e.height, 1);
    EXPECT_EQ(e.offset, EntityOffsetMode::NONE);
    EXPECT_EQ(e.animation().name, "_all");
    EXPECT_EQ(e.animation().to, 3);
    EXPECT_FALSE(e.currentAnimaionName());
    EXPECT_EQ(e.currentFrame(), &sprite->frames()[0]);
    EXPECT_DOUBLE_EQ(e.totalAnimationTime(), 0.4);

    Entity all = sprite->entity();
    // play with no name plays all four frames, so four steps wrap back to 0.
    all.play();
    for (int i = 0; i < 4; ++i) {
        all.nextFrame();
    }
    EXPECT_EQ(all.currentFrameIndex, 0);
}

TEST(Entity, UpdateStepsOnlyOnceMoreThanTheDurationHasAccumulated) {
    Entity e = fourFrames()->entity();
    e.play("fwd");
    std::vector<int32_t> frames;
    for (int i = 0; i < 5; ++i) {
        e.update(0.1);
        frames.push_back(e.currentFrameIndex);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 1, 2, 0}));
}

TEST(Entity, TimeGivenNowStepsAtTheNextUpdate) {
    Entity e = fourFrames()->entity();
    e.play("fwd");
    // The 0.35 s are only stored; update(0) then steps three times, going 0.35 to 0.25 to 0.15 to
    // 0.05 and leaving 0.05.
    e.update(0.35);
    EXPECT_EQ(e.currentFrameIndex, 0);
    e.update(0);
    EXPECT_EQ(e.currentFrameIndex, 0) << "three steps: 0 -> 1 -> 2 -> 0";
    EXPECT_NEAR(e.frameTime(), 0.05, 1e-9);

    Entity last = fourFrames()->entity();
    last.loop = false;
    int stopped = 0;
    last.stopped = [&stopped] { ++stopped; };
    last.play("fwd");
    last.currentFrameIndex = 2;
    // From frame 2 without loop, each of the three steps hits the end and calls stopped, although
    // the first step already clears playing.
    last.update(0.35);
    last.update(0);
    EXPECT_EQ(stopped, 3) << "the steps of one update repeat the end";
    EXPECT_FALSE(last.playing);
    EXPECT_EQ(last.currentFrameIndex, 2);
}

TEST(Entity, AnimationSpeedScalesTime) {
    Entity fast = fourFrames()->entity();
    // Speed 2 with 0.1 s updates must match speed 1 with 0.2 s updates, and speed 0 below holds
    // the frame.
    fast.animationSpeed = 2;
    fast.play("fwd");
    Entity doubled = fourFrames()->entity();
    doubled.play("fwd");
    std::vector<int32_t> fastFrames, doubledFrames;
    for (int i = 0; i < 8; ++i) {
        fast.update(0.1);
        doubled.update(0.2);
        fastFrames.push_back(fast.currentFrameIndex);
        doubledFrames.push_back(doubled.currentFrameIndex);
    }
    EXPECT_EQ(fastFrames, doubledFrames) << "each update counts double";
    EXPECT_NE(fastFrames, std::vector<int32_t>(8, 0));

    Entity still = fourFrames()->entity();
    still.animationSpeed = 0;
    still.play("fwd");
    for (int i = 0; i < 10; ++i) {
        still.update(1);
    }
    EXPECT_EQ(still.currentFrameIndex, 0);
}

TEST(Entity, NotPlayingNothingHappens) {
    Entity e = fourFrames()->entity();
    // When not playing, update adds no time; with no sprite, playing alone is not enough either.
    e.update(5);
    EXPECT_EQ(e.frameTime(), 0.0);
    e.play();
    e.sprite = nullptr;
    e.update(5);
    EXPECT_EQ(e.frameTime(), 0.0);
}

// The shipped sprites have frames of duration 0: such a frame lasts until
// something else changes it, and update returns.
TEST(Entity, FramesWithoutPositiveDurationLastUntilChanged) {
    // Zero and negative durations never step by time and never stop a non-looping animation, but
    // nextFrame still steps.
    for (int32_t duration : {0, -100}) {
        Entity e = fourFrames(duration)->entity();
        e.loop = false;
        int stopped = 0;
        e.stopped = [&stopped] { ++stopped; };
        e.play("fwd");
        for (int i = 0; i < 100; ++i) {
            e.update(0.5);
        }
        EXPECT_EQ(e.currentFrameIndex, 0) << duration;
        EXPECT_EQ(stopped, 0);
        EXPECT_TRUE(e.playing);
        e.nextFrame();
        EXPECT_EQ(e.currentFrameIndex, 1);
    }
}

TEST(Entity, UpdateEndsForEveryTimeAndEveryFrameIndex) {
    const double inf = std::numeric_limits<double>::infinity();
    // update returns for infinite and NaN times, and the frame stays at 0.
    for (double dt : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        Entity e = fourFrames()->entity();
        e.play("fwd");
        e.update(dt);
        e.update(dt);
        EXPECT_EQ(e.currentFrameIndex, 0) << dt;
    }
    Entity outside = fourFrames()->entity();
    outside.play();
    // Index 9 names no frame: currentFrame is null, and update leaves the index alone.
    outside.currentFrameIndex = 9;
    outside.update(1);
    outside.update(1);
    EXPECT_EQ(outside.currentFrame(), nullptr);
    EXPECT_EQ(outside.currentFrameIndex, 9);
}

TEST(Entity, SetAnimationKeepsOrRestarts) {
    Entity e = fourFrames()->entity();
    e.play("pong");
    // Three steps of pong go 0 to 1 to 2, then 2 again as it turns, now in cycle B.
    e.nextFrame();
    e.nextFrame();
    e.nextFrame();
    EXPECT_EQ(e.pingPongCycle(), PingPongCycle::B);
    // 0.05 s is stored but does not exceed 0.1, so it makes no step.
    e.update(0.05);
    // Choosing the animation already playing keeps frame, time and cycle; passing true restarts it
    // at its first frame in cycle F.
    e.setAnimation("pong");
    EXPECT_EQ(e.currentFrameIndex, 2) << "the animation playing keeps its frame";
    EXPECT_DOUBLE_EQ(e.frameTime(), 0.05);
    e.setAnimation("pong", true);
    EXPECT_EQ(e.currentFrameIndex, 0);
    EXPECT_EQ(e.frameTime(), 0.0);
    EXPECT_EQ(e.pingPongCycle(), PingPongCycle::F);
    // A new animation starts at its first frame, which is 1 for tail.
    e.setAnimation("tail");
    EXPECT_EQ(e.currentFrameIndex, 1);
    EXPECT_EQ(e.currentAnimaionName(), "tail");
}

TEST(Entity, UnknownAnimationNamesAreTracedAndIgnored) {
    test::TraceCapture trace;
    Entity e = fourFrames()->entity();
    // tail starts at 1 and nextFrame moves it to 2; the unknown name then changes neither.
    e.setAnimation("tail");
    e.nextFrame();
    e.setAnimation("run");
    EXPECT_EQ(trace.lines(),
              (std::vector<std::string>{"morv/Entity:129: No animation named <run>"}));
    EXPECT_EQ(e.currentFrameIndex, 2);
    EXPECT_EQ(e.currentAnimaionName(), "tail");
    // play with an unknown name traces the same way but still sets playing.
    e.play("run");
    EXPECT_TRUE(e.playing);
    EXPECT_EQ(trace.lines().size(), 2u);
}

TEST(Entity, TotalAnimationTimeSumsTheAnimationsFrames) {
    Entity e = fourFrames()->entity();
    e.setAnimation("tail");
    // tail spans frames 1 to 3, giving 0.3 s; none runs from 2 down to 1 and counts nothing.
    EXPECT_DOUBLE_EQ(e.totalAnimationTime(), 0.3);
    auto sprite = fourFrames();
    sprite->add_animation("none", 2, 1, 0);
    sprite->add_animation("wide", -5, 1000000000, 0);
    Entity other = sprite->entity();
    other.setAnimation("none");
    EXPECT_EQ(other.totalAnimationTime(), 0.0);
    other.setAnimation("wide");
    EXPECT_DOUBLE_EQ(other.totalAnimationTime(), 0.4) << "only indices naming frames count";
}

TEST(Entity, NullStoppedRaisesAtTheEnd) {
    Entity e = fourFrames()->entity();
    e.loop = false;
    e.stopped = nullptr;
    // fwd starts at 0; two steps reach 2, and the third, at the end without loop, calls the null
    // stopped.
    e.play("fwd");
    e.nextFrame();
    e.nextFrame();
    EXPECT_MORV_ERROR(e.nextFrame(), "Null Function Pointer");
}

TEST(Entity, RendersTheCurrentFrameByOffsetMode) {
    auto sprite = std::make_shared<Sprite>(
        "s", 2, 2, 0, 0,
        std::vector<morv::SpriteFrame>{{pixels({"12", "34"}), 0}, {pixels({"55", "55"}), 0}});
    struct Case {
        const char* what;
        EntityOffsetMode offset;
        bool flipX;
        int32_t frame;
        std::string expected;
    } cases[] = {
        {"none", EntityOffsetMode::NONE, false, 0, grid({"....", "..12", "..34", "...."})},
        {"pivot", EntityOffsetMode::PIVOT(0.5, 0.5), false, 0,
         grid({".12.", ".34.", "....", "...."})},
        {"anchor", EntityOffsetMode::ANCHOR(2, 0), false, 0,
         grid({"....", "12..", "34..", "...."})},
        {"flipped", EntityOffsetMode::NONE, true, 0, grid({"....", "..21", "..43", "...."})},
        {"frame 1", EntityOffsetMode::NONE, false, 1, grid({"....", "..55", "..55", "...."})},
        {"no such frame", EntityOffsetMode::NONE, false, 7, grid({"....", "....", "....", "...."})},
    };
    // Each case draws the 2x2 sprite at (2, 1) on a blank 4x4 buffer. NONE puts its top left
    // there, PIVOT(0.5, 0.5) moves it back by half its size to (1, 0), ANCHOR(2, 0) moves it left
    // by 2 to (0, 1), flipX mirrors each row, and frame 7 draws nothing.
    for (const Case& c : cases) {
        Entity e = sprite->entity(2, 1);
        e.offset = c.offset;
        e.flipX = c.flipX;
        e.currentFrameIndex = c.frame;
        morv::FrameBuffer fb(4, 4);
        e.render(fb);
        EXPECT_EQ(picture(fb), c.expected) << c.what;
    }

    Entity e = sprite->entity(2, 1);
    morv::Bitmap b(4, 4);
    // The static form draws e at the position given, here (0, 0), instead of at e.x and e.y, and
    // onto a plain Bitmap.
    Entity::entity(b, e, 0, 0);
    EXPECT_EQ(picture(b), grid({"12..", "34..", "....", "...."})) << "the given position";
    // With no sprite, render leaves the buffer blank.
    e.sprite = nullptr;
    morv::FrameBuffer none(4, 4);
    e.render(none);
    EXPECT_EQ(picture(none), grid({"....", "....", "....", "...."}));
}

} // namespace
