#pragma once

// The plain loops the drawing benchmarks' baselines are made of, and the
// check that a baseline draws exactly the engine's pixels before either is
// timed.

#include "bench/support/Baseline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace bench {

// Each byte of source that is not 0 over the byte of out, for one word.
template <class Word>
inline void blendWord(uint8_t* out, const uint8_t* source) {
    constexpr auto LOW7 = static_cast<Word>(0x7F7F7F7F7F7F7F7Full);
    constexpr auto HIGH = static_cast<Word>(0x8080808080808080ull);
    Word o;
    Word s;
    std::memcpy(&o, out, sizeof(Word));
    std::memcpy(&s, source, sizeof(Word));
    const auto take =
        static_cast<Word>(((((s & LOW7) + LOW7) | s) & HIGH) >> 7) * static_cast<Word>(0xFF);
    o = static_cast<Word>((o & ~take) | (s & take));
    std::memcpy(out, &o, sizeof(Word));
}

// A row of n bytes blended so: eight bytes at a time, then four, then the
// last few by a select. The words never overlap, so no store is read back.
inline void blendRow(uint8_t* out, const uint8_t* source, int64_t n) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        blendWord<uint64_t>(out + i, source + i);
    }
    if (i + 4 <= n) {
        blendWord<uint32_t>(out + i, source + i);
        i += 4;
    }
    for (; i < n; ++i) {
        out[i] = source[i] != 0 ? source[i] : out[i];
    }
}

// n bytes of color from out on, in word stores rather than a call: the runs
// drawn are short.
inline void fillRow(uint8_t* out, uint8_t color, int64_t n) {
    if (n >= 8) {
        const uint64_t word = color * 0x0101010101010101ull;
        for (int64_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(out + i, &word, 8);
        }
        std::memcpy(out + n - 8, &word, 8);
    } else if (n >= 4) {
        const uint32_t word = color * 0x01010101u;
        std::memcpy(out, &word, 4);
        std::memcpy(out + n - 4, &word, 4);
    } else if (n > 0) {
        out[0] = color;
        out[n / 2] = color;
        out[n - 1] = color;
    }
}

// Runs both once on pictures cleared to 0 and fails the benchmark unless they
// drew the same pixels, then times them against each other.
template <class Engine, class Baseline>
void compareSamePixels(benchmark::State& state, std::span<uint8_t> engineTarget,
                       std::vector<uint8_t>& baselineTarget, Engine&& engine, Baseline&& baseline) {
    std::fill(engineTarget.begin(), engineTarget.end(), uint8_t{0});
    std::fill(baselineTarget.begin(), baselineTarget.end(), uint8_t{0});
    engine();
    baseline();
    if (!std::equal(baselineTarget.begin(), baselineTarget.end(), engineTarget.begin(),
                    engineTarget.end())) {
        state.SkipWithError("the baseline draws other pixels than the engine");
        return;
    }
    compareWithBaseline(state, engine, baseline);
}

} // namespace bench
