/*
 * Raises the Mod by 0 error out of line for rem.
 */
#include "morv/Arith.h"

namespace morv {

void throwModByZero() {
    throw Error(MOD_BY_ZERO);
}

} // namespace morv
