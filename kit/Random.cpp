/*
 * One process-wide 64-bit Mersenne Twister and a replaceable source, both function-local statics;
 * uniform calls the source, which is the engine-backed default unless replaced.
 */
#include "kit/Random.h"

#include <random>
#include <utility>

namespace kit {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// 53 random bits scaled into [0, 1): never 1.0.
double defaultSource() {
    // The top 53 bits fill a double's mantissa, so the largest result is (2^53 - 1) / 2^53.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

Random::Source& source() {
    static Random::Source current = defaultSource;
    return current;
}

} // namespace

double Random::uniform() {
    return source()();
}

void Random::setSource(Source replacement) {
    source() = replacement ? std::move(replacement) : Source(defaultSource);
}

void Random::seed(std::uint64_t seed) {
    engine().seed(seed);
    source() = defaultSource;
}

} // namespace kit
