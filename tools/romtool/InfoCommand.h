#pragma once

// romtool info [--raw] FILE: reads FILE as a zlib-wrapped image (with --raw, a
// bare one) and prints one JSON object describing it (RomJson), written to
// out piece by piece. Every failure, the output's own among them (a full
// disk, a closed stdout), raises an error that starts with FILE, ending the
// command with status 1: the reader's (which name the chunk), "FILE: out of
// memory reading the image", and writeRomJson's.

#include <iosfwd>
#include <span>
#include <string>

namespace romtool {

int runInfo(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace romtool
