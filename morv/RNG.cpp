/*
 * Backs RNG with one process-wide 64-bit Mersenne twister, created on first use and restarted by
 * seed. pick maps a uniform draw to a position in a list of n.
 */
#include "morv/RNG.h"

#include <cmath>
#include <random>

namespace morv {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

} // namespace

double RNG::defaultSource() {
    // 53 random bits scaled into [0, 1): never 1.0.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

void RNG::seed(std::uint64_t seed) {
    engine().seed(seed);
    rnd = &RNG::defaultSource;
}

Fn<double()> RNG::rnd = &RNG::defaultSource;

size_t RNG::pick(size_t n, double r) {
    const double i = std::floor(static_cast<double>(n) * r);
    if (!(i > 0)) { // also NaN
        return 0;
    }
    // A draw of 1 or more clamps to the last slot: n = 4 and r = 1.5 give 6, which is returned as
    // 3.
    if (i >= static_cast<double>(n)) {
        return n - 1;
    }
    return static_cast<size_t>(i);
}

} // namespace morv
