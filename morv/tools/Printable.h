#pragma once

// Text read from outside (a file's names, keys and paths) as it may be shown
// on a terminal: its control characters (C0, DEL and C1) and backslashes
// escaped as in C, so that a file cannot slip escape sequences into a trace
// line or an error. Everything else, UTF-8 included, is kept as it is.

#include <string>
#include <string_view>

namespace morv::tools {

std::string printable(std::string_view text);

} // namespace morv::tools
