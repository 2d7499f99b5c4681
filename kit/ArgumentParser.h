#pragma once

// The command-line parser for window attributes: every argument
// "--window-NAME=VALUE" sets the attribute NAME (WindowAttributes::set) before
// the window exists. Other arguments are left alone. An argument that names no
// attribute, has no "=", or whose value does not fit the attribute keeps the
// attribute as it was and writes a trace line.

#include "kit/WindowAttributes.h"

#include <span>
#include <string>

namespace kit {

void parseArguments(WindowAttributes& attributes, std::span<const std::string> arguments);

} // namespace kit
