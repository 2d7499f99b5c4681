#pragma once

// The console's random source replaced for one test: by a script of values
// (0 once it runs out), counting the draws, or by a seeded generator, so a run
// repeats exactly. The previous source comes back at the end of the scope.

#include "morv/Fn.h"
#include "morv/RNG.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <random>

namespace systems_test {

class ScriptedRandom {
public:
    explicit ScriptedRandom(std::initializer_list<double> values = {}) : values(values) {
        saved_ = morv::RNG::rnd;
        morv::RNG::rnd = [this] {
            ++draws;
            if (this->values.empty()) {
                return 0.0;
            }
            const double r = this->values.front();
            this->values.pop_front();
            return r;
        };
    }
    ~ScriptedRandom() { morv::RNG::rnd = saved_; }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::deque<double> values;
    int draws = 0;

private:
    morv::Fn<double()> saved_;
};

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : generator_(std::make_shared<std::mt19937_64>(seed)) {
        saved_ = morv::RNG::rnd;
        morv::RNG::rnd = [g = generator_] {
            return std::uniform_real_distribution<double>(0, 1)(*g);
        };
    }
    ~SeededRandom() { morv::RNG::rnd = saved_; }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    std::shared_ptr<std::mt19937_64> generator_;
    morv::Fn<double()> saved_;
};

} // namespace systems_test
