#pragma once

// kit's error type, raised for misuse of the platform layer and for input it
// refuses (a sound it cannot play, a bitmap of no size).

#include <stdexcept>
#include <string>

namespace kit {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    explicit Error(const char* message) : std::runtime_error(message) {}
};

} // namespace kit
