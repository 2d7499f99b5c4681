#pragma once

#include "morv/Error.h"

#include <functional>
#include <string>

namespace romtool::test {

// The text of the error that f raises, or "no error".
inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const morv::Error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace romtool::test
