#pragma once

// romtool info [--raw] FILE: reads FILE as a zlib-wrapped image (with --raw, a
// bare one) and prints one JSON object describing it (RomJson).

#include <iosfwd>
#include <span>
#include <string>

namespace romtool {

int runInfo(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace romtool
