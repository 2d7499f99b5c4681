#pragma once

// Chip: an optional hardware extension of the console, stored under its
// class's full dotted name (see morv/ClassName.h).

namespace morv {
class MORV;
}

namespace morv::chips {

class Chip {
public:
    virtual ~Chip() = default;
    // Once, when the chip is installed.
    virtual void enable(MORV& console) = 0;
    // At every console reset.
    virtual void reset() = 0;
};

} // namespace morv::chips
