#pragma once

// FrameRates: the frame times a level meets, as the millisecond clock gives
// them: exact sixtieths (the tests' own clock), 60 fps on the millisecond
// clock, 60 fps with a late frame and its catch-up in every ten, and steady
// rates from 250 down to 20 frames a second.
//
//     for (const test::FrameRate& rate : test::frameRates()) {
//         for (int i = 0; i < 60; ++i) level.frame(rate.dt(i));
//     }

#include "src/shared/StepClock.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace test {

class FrameRate {
public:
    FrameRate(std::string name, std::vector<double> frames)
        : name(std::move(name)), frames_(std::move(frames)) {}

    // The time of frame i, the pattern taken in turn.
    double dt(std::size_t i) const { return frames_[i % frames_.size()]; }
    // The pattern in whole milliseconds, as HeadlessBackend::setFrameSteps
    // takes it; exact sixtieths have none.
    std::vector<int> milliseconds() const {
        std::vector<int> ms;
        for (const double f : frames_) {
            ms.push_back(static_cast<int>(std::lround(f * 1000)));
        }
        return ms;
    }

    // The longest frame of the pattern.
    double longest() const {
        double most = 0;
        for (const double f : frames_) {
            most = f > most ? f : most;
        }
        return most;
    }

    std::string name;

private:
    std::vector<double> frames_;
};

// The millisecond clock at 60 fps: frame k ends at floor(k * 1000 / 60) ms,
// every tenth 3 ms late (19 or 20 ms) and the next on time again (14 or 13).
inline std::vector<double> sixtyWithALateFrameInTen() {
    std::vector<double> frames;
    auto end = [](int k) { return (k * 1000) / 60 + (k % 10 == 1 ? 3 : 0); };
    for (int k = 1; k <= 30; ++k) {
        frames.push_back((end(k) - end(k - 1)) / 1000.0);
    }
    return frames;
}

// How closely two runs agree on when something happened, seen at the ends
// of their frames, when their levels did it in the same step: within two
// steps, or a step and a frame where a frame is longer than a step.
inline double seenWithin(const FrameRate& a, const FrameRate& b) {
    const double frame = a.longest() > b.longest() ? a.longest() : b.longest();
    const double within = StepClock::STEP + (frame > StepClock::STEP ? frame : StepClock::STEP);
    return within + 1e-9;
}

inline const FrameRate& sixtyFps() {
    static const FrameRate rate{"60 fps", {0.016, 0.017, 0.017}};
    return rate;
}

inline const std::vector<FrameRate>& frameRates() {
    static const std::vector<FrameRate> rates{
        {"1/60 s", {1.0 / 60}},
        sixtyFps(),
        {"60 fps, a late frame in ten", sixtyWithALateFrameInTen()},
        {"144 fps", {0.007, 0.007, 0.006}},
        {"250 fps", {0.004}},
        {"55 fps", {0.018}},
        {"50 fps", {0.020}},
        {"30 fps", {0.033, 0.033, 0.034}},
        {"20 fps", {0.050}},
    };
    return rates;
}

} // namespace test
