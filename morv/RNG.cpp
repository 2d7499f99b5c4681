#include "morv/RNG.h"

#include <cmath>
#include <random>

namespace morv {

double RNG::defaultSource() {
    static std::mt19937_64 engine{std::random_device{}()};
    // 53 random bits scaled into [0, 1): never 1.0.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

Fn<double()> RNG::rnd = &RNG::defaultSource;

size_t RNG::pick(size_t n, double r) {
    const double i = std::floor(static_cast<double>(n) * r);
    if (!(i > 0)) { // also NaN
        return 0;
    }
    if (i >= static_cast<double>(n)) {
        return n - 1;
    }
    return static_cast<size_t>(i);
}

} // namespace morv
