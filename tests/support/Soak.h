#pragma once

// runSoak: the whole program on the headless backend for a number of frames
// of seeded random input (a person mashing the game's keys and a pad's
// buttons, the title menu always left through "Новая игра"). At every new
// attempt (a level with a player becoming the current screen) it notes the
// process's memory and the screens still alive, which must be that level
// alone: an earlier level, shop or transition that nothing refers to is freed.
// Afterwards no entity may outlive the program.
//
// The same seed gives the same run. scripts/soak runs an hour of it under
// AddressSanitizer and LeakSanitizer; the test suite a short one.

#include "tests/support/ScreenCensus.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace test {

struct SoakOptions {
    std::uint64_t seed = 1;
    // One hour at 60 frames a second.
    int frames = 216000;
    // A line per attempt goes here when given.
    std::ostream* log = nullptr;
};

struct SoakAttempt {
    int number = 0;
    int frame = 0;
    std::string map;
    std::string unit;
    int money = 0;
    ScreenCensus::Count alive;
    // The process's resident memory now and at its peak, in KiB.
    long rssKiB = 0;
    long peakKiB = 0;
};

struct SoakResult {
    int frames = 0;
    int exitCode = 0;
    std::vector<SoakAttempt> attempts;
    // Screens reached, in the order first reached ("Menu", "GameMain", ...).
    std::vector<std::string> screens;
    // What went wrong, one line each; empty for a clean run.
    std::vector<std::string> faults;
};

SoakResult runSoak(const SoakOptions& options);

// VmRSS and VmHWM of /proc/self/status in KiB, 0 where unreadable.
long residentKiB();
long peakResidentKiB();

} // namespace test
