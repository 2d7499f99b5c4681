#pragma once

// The JSON description of a Rom that `romtool info` prints: the palette as
// "#RRGGBB" strings from index 1, then one array per asset kind, in name
// order, with each asset's name and sizes.
//
// The text is nlohmann's dump of that document indented by 2, byte for
// byte, with bytes of names that are not valid UTF-8 replaced by U+FFFD
// (not fatal), followed by a newline; but for DEL and the C1 controls
// (U+0080 to U+009F), which the dump leaves raw and a terminal would act
// on: they are written as "\u007f" and "\u0080" to "\u009f", so the text is
// the same JSON and shows no control character. It is written to the
// stream piece by piece, never held whole: the most it holds at a time is
// one name's escaped text (under 1 MiB for the longest name an image
// holds, 65,535 bytes of control codes) and, for the tile maps, an index of
// 16 bytes per tile set.

#include "morv/Rom.h"

#include <iosfwd>

namespace romtool {

// Writes the description to out and flushes it. Raises morv::Error
// "cannot write the description: REASON" as soon as out fails (REASON the
// system's, such as "No space left on device", where it left one), and,
// when memory runs out, "out of memory describing KIND "NAME"" for the asset
// it was describing (NAME as morv::tools::printableQuoted shows it, as the reader's
// errors show chunk names). What was written before the error stays written.
void writeRomJson(const morv::Rom& rom, std::ostream& out);

} // namespace romtool
