#pragma once

// A bitmap that records every seti call (in order, with its arguments) before
// writing like a plain bitmap; for checking what a drawing hands to seti,
// positions outside the picture included.

#include "morv/Bitmap.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace test {

struct SetiCall {
    int32_t x;
    int32_t y;
    int32_t value;
    bool transparent;
    bool operator==(const SetiCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SetiCall& c) {
    return os << "seti(" << c.x << ", " << c.y << ", " << c.value << ", "
              << (c.transparent ? "true" : "false") << ")";
}

class RecordingBitmap : public morv::Bitmap {
public:
    using Bitmap::Bitmap;

    std::vector<SetiCall> calls;

    morv::Bitmap& seti(int32_t x, int32_t y, int32_t value, bool transparent = true) override {
        calls.push_back({x, y, value, transparent});
        return Bitmap::seti(x, y, value, transparent);
    }
};

} // namespace test
