#pragma once

// StepClock: a level's time. Every rule of a level is written for a step of
// 1/60 s and a recording holds one entry a step, so a level plays whole steps
// of exactly STEP whatever the length of its frames, and keeps the part of
// their time not yet played (less than a step) for later frames: a frame may
// play no step (at 144 fps) or two (at 30 fps). That time starts at half a
// step, and each frame of about one step draws it back a little towards
// half, so at 60 fps every frame plays one step even beside a late frame and
// its catch-up. A frame plays at most MOST_STEPS: the rest of a stall is not
// played, so a resumed game does not jump ahead and no frame costs more.

#include <cstdint>

class StepClock {
public:
    static constexpr double STEP = 1.0 / 60;
    // What a frame plays at most: a quarter of a second.
    static constexpr std::int32_t MOST_STEPS = 15;
    static constexpr double MOST_PLAYED = MOST_STEPS * STEP;
    // A countdown with less than this left has run out: steps of STEP leave
    // rounding leftovers (nine of them leave about 2e-17 s of 0.15 s), which
    // must not earn a countdown one step more.
    static constexpr double LEFTOVER = 1e-9;

    // The steps a frame of dt seconds plays; a frame of no time, a negative
    // one or NaN plays none.
    std::int32_t advance(double dt);

    // Advances by a frame of dt and calls step() for each of its steps; a
    // step for which it returns false is the frame's last.
    template <class Step>
    void play(double dt, Step&& step) {
        const std::int32_t count = advance(dt);
        for (std::int32_t i = 0; i < count; ++i) {
            if (!step()) {
                return;
            }
        }
    }

    // The frames advanced so far.
    std::uint64_t frames() const { return frames_; }
    // The time not yet played, in seconds.
    double pending() const { return static_cast<double>(pending_) / TICKS_PER_SECOND; }

private:
    // Time is counted in ticks of 1/60,000,000 s, in which a step and a
    // millisecond are whole, so the millisecond clock's frames add up exactly.
    static constexpr std::int64_t TICKS_PER_SECOND = 60'000'000;
    static constexpr std::int64_t STEP_TICKS = TICKS_PER_SECOND / 60;
    static constexpr std::int64_t HALF_STEP = STEP_TICKS / 2;
    // A frame within a millisecond of a step (60 fps on the millisecond clock
    // is 16 or 17 ms) draws the time not yet played towards half a step by up
    // to a quarter of a millisecond.
    static constexpr std::int64_t NEAR_A_STEP = TICKS_PER_SECOND / 1000;
    static constexpr std::int64_t MOST_PULL = NEAR_A_STEP / 4;

    std::int64_t pending_ = HALF_STEP;
    std::uint64_t frames_ = 0;
};
