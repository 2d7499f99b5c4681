#pragma once

// The engine's one error type. Errors carry exactly the system's message text,
// such as "Null Function Pointer"; nothing in the engine catches them.

#include <stdexcept>
#include <string>

namespace morv {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    explicit Error(const char* message) : std::runtime_error(message) {}
};

inline constexpr const char* NULL_FUNCTION_POINTER = "Null Function Pointer";
inline constexpr const char* MOD_BY_ZERO = "Mod by 0 Error.";
// The byte buffer's error for a read or copy that leaves the buffer.
inline constexpr const char* OUTSIDE_BOUNDS = "OutsideBounds";

} // namespace morv
