/*
 * The three mouse buttons that a press or release names.
 */
#pragma once

#include <cstdint>

namespace morv::input {

enum class MouseButton : int32_t { LEFT, RIGHT, MIDDLE };

} // namespace morv::input
