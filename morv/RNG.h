#pragma once

// RNG: random choices drawn from one replaceable source of uniform numbers in
// [0, 1). Every operation draws exactly once. A test (or a replay) replaces
// `rnd` with a seeded or scripted source; a replaced source that strays outside
// [0, 1) still gives defined results (oneof clamps to the list).

#include "morv/Arith.h"
#include "morv/Fn.h"

#include <cstddef>
#include <cstdint>

namespace morv {

class RNG {
public:
    static Fn<double()> rnd;

    // The default source: a 64-bit Mersenne twister seeded from the system.
    static double defaultSource();
    // Back to the default source, its generator started from `seed`: what a
    // seeded run (or a test) does first, so that it repeats exactly.
    static void seed(std::uint64_t seed);

    template <class T>
    static T chance(double p, T a, T b) {
        const double r = rnd();
        return p >= r ? a : b;
    }

    // A pointer to the chosen element, or null for an empty container.
    template <class Container>
    static auto oneof(Container& values) -> decltype(&values[0]) {
        const double r = rnd();
        const size_t n = values.size();
        if (n == 0) {
            return nullptr;
        }
        return &values[pick(n, r)];
    }

    static double rangef(double a, double b) { return (b - a) * rnd() + a; }
    static int32_t rangei(int32_t a, int32_t b) {
        return floorToInt(rangef(static_cast<double>(a), static_cast<double>(b)));
    }

private:
    static size_t pick(size_t n, double r);
};

} // namespace morv
