#pragma once

// The record a console is booted with. The console shares it (and its ROM)
// for its whole life and reads `main` anew at every reset.

#include "morv/AnyObject.h"
#include "morv/Fn.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace morv {

class MORV;
class Rom;

namespace chips {
class Chip;
}

struct ConsoleConfig {
    std::shared_ptr<Rom> rom; // required
    // The first state, or a plain object with update and render that the
    // console wraps; when empty no state is started (or only the splash).
    Fn<AnyObject(MORV&)> main;
    // Exactly two positive integers: width, then height.
    std::vector<int32_t> resolution;
    std::optional<std::vector<std::shared_ptr<chips::Chip>>> chips;
};

} // namespace morv
