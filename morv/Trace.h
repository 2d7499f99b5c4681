#pragma once

// Trace lines report conditions that do not stop the program:
// "<source path>:<line>: <message>" on standard output, through a sink that
// tests can replace.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace morv {

using TraceSink = std::function<void(const std::string& line)>;

void trace(std::string_view source, int line, std::string_view message);

// Installs a sink for every later trace line and returns the previous one;
// an empty sink restores standard output.
TraceSink setTraceSink(TraceSink sink);

// How many trace lines have been written so far, to whatever sink.
std::uint64_t traceCount();

} // namespace morv
