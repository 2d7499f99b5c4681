#pragma once

// FrameSteps: how a level plays the time of one frame. The game's rules are
// written for frames at 60 fps, which the millisecond clock makes 16 or 17 ms
// long: such a frame is one step of its own time. A longer one (a loaded
// machine, a dragged window) is played as equal steps no longer than 1/60 s,
// so that every rule holds as it does at 60 fps. A frame plays at most a
// quarter of a second: the rest of a stall is not played, so a resumed game
// does not jump ahead and no frame costs more than MOST_STEPS steps.

#include <cstdint>

class FrameSteps {
public:
    // The longest frame at 60 fps on the millisecond clock.
    static constexpr double LONGEST_AT_60FPS = 0.017;
    // The longest step of a longer frame.
    static constexpr double STEP = 1.0 / 60;
    // What a frame plays at most: a quarter of a second, in steps of STEP.
    static constexpr std::int32_t MOST_STEPS = 15;
    static constexpr double MOST_PLAYED = MOST_STEPS * STEP;

    // The steps of a frame of dt seconds.
    explicit FrameSteps(double dt);

    // Calls step(seconds) for each step in turn; a step for which it returns
    // false is the frame's last.
    template <class Step>
    void play(Step&& step) const {
        for (std::int32_t i = 0; i < count; ++i) {
            if (!step(seconds)) {
                return;
            }
        }
    }

    // `count` steps of `seconds` each.
    std::int32_t count = 1;
    double seconds = 0;
};
