/*
 * Puts process-wide state back for a test. resetProcessState throws while a kit backend or
 * application from an earlier test still exists; otherwise it restarts entity IDs and resets the
 * random sources, arguments and trace sinks. CleanState runs it on construction and, on
 * destruction, restores only the unseeded settings.
 */
#include "tests/support/CleanState.h"

#include "src/ecs/Entity.h"

#include "morv/RNG.h"
#include "morv/Trace.h"

#include "kit/Application.h"
#include "kit/Backend.h"
#include "kit/Random.h"
#include "kit/System.h"
#include "kit/Trace.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace test {

namespace {

// The random sources, the arguments and the trace sinks: what a test may
// change and leave behind.
void resetSettings(std::optional<std::uint64_t> seed) {
    if (seed) {
        morv::RNG::seed(*seed);
        kit::Random::seed(*seed);
    } else {
        // Without a seed, both sources return to their default generators.
        morv::RNG::rnd = &morv::RNG::defaultSource;
        kit::Random::setSource(nullptr);
    }
    kit::System::setArguments(std::vector<std::string>{});
    morv::setTraceSink(nullptr);
    kit::setTraceSink(nullptr);
}

} // namespace

void resetProcessState(std::optional<std::uint64_t> seed) {
    // The checks come first, so a leftover throws before any state changes.
    if (kit::Backend::inUse()) {
        throw std::logic_error("A kit backend of an earlier test is still in use");
    }
    if (kit::Application::current() != nullptr) {
        throw std::logic_error("An application of an earlier test still exists");
    }
    ecs::Entity::reset_next_id();
    resetSettings(seed);
}

CleanState::CleanState(std::optional<std::uint64_t> seed) {
    resetProcessState(seed);
}

CleanState::~CleanState() {
    // Entity IDs are not touched here, and nothing is checked.
    resetSettings(std::nullopt);
}

} // namespace test
