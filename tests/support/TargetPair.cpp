/*
 * Builds matched pairs of drawing targets and random set-ups for comparing a direct drawing path
 * against a per-pixel one. setUp fills both members of a pair from the same seed, drawing bytes,
 * round, scroll, wrap and mask in the same order, so both start identical. draw() runs the same
 * lambda on each target and keeps any exception text. same() compares the errors first and then
 * the bytes. Awkward supplies the hard values, and randomSetups uses it to build reproducible
 * tables of set-ups.
 */
#include "tests/support/TargetPair.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace test {

namespace {

template <class Target>
void setUp(Target& target, const TargetSetup& setup) {
    // A fresh generator per target with the same seed makes both targets consume the same number
    // sequence, and so get the same data and mask.
    std::mt19937 random(setup.seed);
    std::uniform_int_distribution<int32_t> byte(0, 255);
    for (uint8_t& b : target.data()) {
        b = static_cast<uint8_t>(byte(random));
    }
    switch (setup.round) {
    case RoundKind::DEFAULT:
        break;
    case RoundKind::FLOOR:
        target.setRound([](double v) { return morv::toInt(std::floor(v)); });
        break;
    case RoundKind::NEAREST:
        target.setRound([](double v) { return morv::toInt(std::round(v)); });
        break;
    case RoundKind::PLUS_ONE:
        target.setRound([](double v) { return morv::toInt(v + 1); });
        break;
    }
    // Scroll, wrap and mask exist only on frame buffers; a plain bitmap skips this branch at
    // compile time.
    if constexpr (std::is_base_of_v<morv::FrameBuffer, Target>) {
        target.scrollX = setup.scrollX;
        target.scrollY = setup.scrollY;
        target.wrapX = setup.wrapX;
        target.wrapY = setup.wrapY;
        // A mask is made when either side is positive, so a 0 x 5 mask exists but holds no bytes.
        if (setup.maskWidth > 0 || setup.maskHeight > 0) {
            auto mask = std::make_shared<morv::Bitmap>(setup.maskWidth, setup.maskHeight);
            std::bernoulli_distribution hole(1.0 / 3);
            for (uint8_t& b : mask->data()) {
                // Non-hole bytes fall in 1 to 200, since byte % 200 gives 0 to 199.
                b = hole(random) ? 0 : static_cast<uint8_t>(1 + byte(random) % 200);
            }
            target.mask = std::move(mask);
        }
    }
}

} // namespace

std::string TargetSetup::describe() const {
    std::ostringstream out;
    // A frame buffer prints as "frame buffer 4 x 3, scroll (1, -2), wrap 10, mask 0 x 0, round 0,
    // seed 7"; the wrap flags are printed as two digits.
    out << (plain ? "bitmap " : "frame buffer ") << width << " x " << height;
    if (!plain) {
        out << ", scroll (" << scrollX << ", " << scrollY << "), wrap " << wrapX << wrapY
            << ", mask " << maskWidth << " x " << maskHeight;
    }
    out << ", round " << static_cast<int>(round) << ", seed " << seed;
    return out.str();
}

// All choices come from one Awkward seeded once, so the same seed and count give the same table.
std::vector<TargetSetup> randomSetups(uint32_t seed, int count) {
    Awkward a(seed);
    std::vector<TargetSetup> setups;
    for (int n = 0; n < count; ++n) {
        TargetSetup s;
        // Now and then an empty side, which keeps every error seti raises.
        s.width = a.chance(0.03) ? 0 : a.integer(1, 17);
        s.height = a.chance(0.03) ? 0 : a.integer(1, 13);
        s.plain = a.chance(0.15);
        if (!s.plain) {
            if (a.chance(0.6)) {
                // For width 5 the scroll falls in [-13, 13], more than twice the width past either
                // edge.
                s.scrollX = a.integer(-2 * s.width - 3, 2 * s.width + 3);
                s.scrollY = a.integer(-2 * s.height - 3, 2 * s.height + 3);
            }
            if (a.chance(0.03)) {
                s.scrollX = a.chance(0.5) ? std::numeric_limits<int32_t>::max()
                                          : std::numeric_limits<int32_t>::min();
            }
            s.wrapX = a.chance(0.35);
            s.wrapY = a.chance(0.35);
            if (a.chance(0.3)) {
                s.maskWidth = a.integer(0, 20);
                s.maskHeight = a.integer(0, 15);
            }
        }
        if (a.chance(0.2)) {
            // Values 1 to 3 map to FLOOR, NEAREST and PLUS_ONE; without this branch the round
            // stays DEFAULT.
            s.round = static_cast<RoundKind>(a.integer(1, 3));
        }
        // Each set-up gets its own seed, which later fills its target bytes and mask.
        s.seed = static_cast<uint32_t>(a.integer(0, 1 << 30));
        setups.push_back(s);
    }
    return setups;
}

TargetPair::TargetPair(const TargetSetup& setup) {
    // A plain set-up pairs two Bitmaps, any other pairs two FrameBuffers, and each pair is set up
    // from the same TargetSetup.
    if (setup.plain) {
        auto fast = std::make_unique<morv::Bitmap>(setup.width, setup.height);
        auto perPixel = std::make_unique<PerPixelBitmap>(setup.width, setup.height);
        setUp(*fast, setup);
        setUp(*perPixel, setup);
        fast_ = std::move(fast);
        perPixel_ = std::move(perPixel);
        return;
    }
    auto fast = std::make_unique<morv::FrameBuffer>(setup.width, setup.height);
    auto perPixel = std::make_unique<PerPixelFrameBuffer>(setup.width, setup.height);
    setUp(*fast, setup);
    setUp(*perPixel, setup);
    fast_ = std::move(fast);
    perPixel_ = std::move(perPixel);
}

::testing::AssertionResult TargetPair::same() const {
    // Errors are compared first, since a draw that threw on one side may leave its bytes at any
    // stage.
    if (fastError_ != perPixelError_) {
        return ::testing::AssertionFailure()
               << "error \"" << fastError_ << "\" against \"" << perPixelError_ << "\"";
    }
    const auto a = fast_->data();
    const auto b = perPixel_->data();
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            // The byte index becomes x and y by the width: width 4 and index 9 give pixel (1, 2).
            // max keeps a width of 0 from dividing by zero.
            const auto w = static_cast<size_t>(std::max(fast_->width(), 1));
            return ::testing::AssertionFailure() << "pixel (" << i % w << ", " << i / w << ") is "
                                                 << int(a[i]) << ", per pixel " << int(b[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

double Awkward::real(double low, double high) {
    // Of the 20 outcomes, cases 0 to 4 are one each, 5 to 7 give a uniform real, and the other 12
    // give an integer.
    switch (integer(0, 19)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return chance(0.5) ? std::numeric_limits<double>::infinity()
                           : -std::numeric_limits<double>::infinity();
    case 2:
        return chance(0.5) ? 1e12 : -1e12;
    case 3:
        // Just below an integer, where sums round up to it.
        return std::floor(std::uniform_real_distribution<double>(low, high)(random_)) + 1 -
               std::ldexp(1.0, -integer(10, 52));
    case 4:
        return chance(0.5) ? 1e-300 : -1e-300;
    case 5:
    case 6:
    case 7:
        return std::uniform_real_distribution<double>(low, high)(random_);
    default:
        // The bounds are truncated toward zero before the integer is drawn.
        return integer(static_cast<int32_t>(low), static_cast<int32_t>(high));
    }
}

std::vector<uint8_t> Awkward::bytes(size_t n, int32_t highest) {
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out) {
        b = chance(0.2) ? 0 : static_cast<uint8_t>(integer(1, highest));
    }
    return out;
}

std::shared_ptr<morv::Tileset> Awkward::tileset() {
    const int32_t w = integer(1, 4);
    const int32_t h = chance(0.5) ? w : integer(1, 4);
    const auto tiles = static_cast<size_t>(integer(1, 6));
    // The byte count is tiles * w * h: 3 tiles of 2 x 2 take 12 bytes.
    return std::make_shared<morv::Tileset>(
        w, h, std::make_shared<morv::Tileset::Bytes>(bytes(tiles * static_cast<size_t>(w * h))));
}

} // namespace test
