#pragma once

// Random: the platform's uniform random numbers in [0, 1). The console's RNG
// has a source of its own; the game also draws from this one directly (an
// archer's first shot, a coin's scatter angle). Tests and seeded runs replace
// the source or seed it, so a whole play-through repeats exactly.

#include <cstdint>
#include <functional>

namespace kit {

class Random {
public:
    using Source = std::function<double()>;

    // The next number of the current source.
    static double uniform();
    // Replaces the source; an empty one restores the default generator.
    static void setSource(Source source);
    // Back to the default generator, started from `seed`.
    static void seed(std::uint64_t seed);
};

} // namespace kit
