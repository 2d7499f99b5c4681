#pragma once

// The JSON description of a Rom that `romtool info` prints: the palette as
// "#RRGGBB" strings from index 1, then one array per asset kind, in name
// order, with each asset's name and sizes.

#include "morv/Rom.h"

#include <nlohmann/json.hpp>

#include <string>

namespace romtool {

nlohmann::ordered_json describeRom(const morv::Rom& rom);

// Indented text; bytes of names that are not valid UTF-8 are replaced, not
// fatal.
std::string dumpJson(const nlohmann::ordered_json& json);

} // namespace romtool
