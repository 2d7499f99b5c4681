#pragma once

// romtool embed IMAGE OUT: checks that the zlib-wrapped image IMAGE reads, then
// writes OUT, the C++ source that compiles it into a program as base64 text
// (tools/pack/EmbedSource.h). The build runs it after romtool pack.

#include <iosfwd>
#include <span>
#include <string>

namespace romtool {

int runEmbed(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace romtool
