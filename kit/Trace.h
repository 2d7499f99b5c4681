#pragma once

// kit's trace lines: conditions that do not stop the program (an ignored
// command-line argument, a missing sound device), written as
// "<source>:<line>: <message>" on standard output through a sink that tests can
// replace.

#include <functional>
#include <string>
#include <string_view>

namespace kit {

using TraceSink = std::function<void(const std::string& line)>;

void trace(std::string_view source, int line, std::string_view message);

// A trace line naming the caller's source position. The builtins rather
// than std::source_location, which the clang of the fuzz build lacks.
void traceHere(std::string_view message, const char* file = __builtin_FILE(),
               int line = __builtin_LINE());

// Installs a sink for every later trace line and returns the previous one;
// an empty sink restores standard output.
TraceSink setTraceSink(TraceSink sink);

} // namespace kit
