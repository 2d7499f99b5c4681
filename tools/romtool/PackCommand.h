#pragma once

// romtool pack [--raw] MANIFEST OUT: packs the sources that the manifest lists
// (tools/pack/Manifest.h) into a cartridge image, zlib-wrapped unless --raw,
// and writes it to OUT. On any error nothing is written to OUT, and the
// message names the manifest, the chunk and the source file, with what of
// them comes from outside escaped.

#include <iosfwd>
#include <span>
#include <string>

namespace romtool {

int runPack(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace romtool
