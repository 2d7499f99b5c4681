#pragma once

// Range: a record {from, to} that systems draw random values from (RNG.rangef
// for floats, RNG.rangei for integers).

#include <cstdint>

namespace ecs::components {

template <class T>
struct Range {
    T from;
    T to;
};

using RangeF = Range<double>;
using RangeI = Range<std::int32_t>;

} // namespace ecs::components
