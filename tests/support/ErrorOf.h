#pragma once

// The text of the morv::Error that f raises, or "no error": lets a table of
// cases compare messages in one expectation.

#include "morv/Error.h"

#include <string>

namespace test {

template <typename F>
std::string errorOf(F&& f) {
    try {
        f();
    } catch (const morv::Error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace test
