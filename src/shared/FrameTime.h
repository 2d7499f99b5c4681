#pragma once

// FrameTime: what the game's rules take as a frame at 60 frames a second.
// Frames come at the pace of the millisecond clock, so one lasts 16 or 17 ms;
// anything longer is a long frame (a loaded machine, a dragged window), in
// which movement and hits must still come out as they would in short ones.

struct FrameTime {
    static constexpr double LONGEST_AT_60FPS = 0.017;
};
