/*
 * Exercises the zlib wrapper. Deflating then inflating must round-trip. inflate takes a byte cap
 * that neither its output nor the heap it holds while inflating may pass. Damaged streams must
 * surface the inflater's own messages or TRUNCATED_STREAM.
 */
#include "morv/tools/Zlib.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using morv::tools::Bytes;
using morv::tools::Zlib;
using test::errorOf;

// Builds bytes that do not repeat one value, so deflate has real work; for i = 40, 280 ^ 1 = 281,
// truncated to 8 bits, gives 25.
Bytes sample(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        b[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
    }
    return b;
}

TEST(Zlib, RoundTripsAndIgnoresTrailingBytes) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{5000}, size_t{300000}}) {
        const Bytes data = sample(n);
        Bytes packed = Zlib::deflate(data);
        EXPECT_EQ(Zlib::inflate(packed, n), data) << n << " bytes, cap exactly n";
        // One byte after the stream's end must be ignored, not read as more data or reported as an
        // error.
        packed.push_back(0xAB);
        EXPECT_EQ(Zlib::inflate(packed, n), data) << n << " bytes, trailing byte";
    }
}

TEST(Zlib, OutputPastTheCapIsAnError) {
    const Bytes packed = Zlib::deflate(Bytes(100000, 0));
    EXPECT_EQ(errorOf([&] { Zlib::inflate(packed, 99999); }), "Inflated data exceeds 99999 bytes");
    EXPECT_EQ(Zlib::inflate(packed, 100000).size(), 100000u);
}

// The output never takes more than the cap, even for a moment: a stream
// that outgrows the first guess is measured and inflated again into a
// buffer of its size, and a bomb is refused having held only the guess.
TEST(Zlib, NeverHoldsMoreThanTheCap) {
    // 8 MiB, the 8388608 that appears in the expected messages.
    constexpr size_t CAP = size_t{8} << 20;
    // What malloc rounds a block of the cap up to.
    constexpr int64_t ROUNDING = 1 << 12;
    const struct {
        const char* stream;
        size_t size;
        const char* error;
    } cases[] = {
        {"the cap", CAP, "no error"},
        {"half the cap, far past the guess", CAP / 2, "no error"},
        {"one byte past the cap", CAP + 1, "Inflated data exceeds 8388608 bytes"},
        {"a bomb of 64 times the cap", 64 * CAP, "Inflated data exceeds 8388608 bytes"},
    };
    for (const auto& c : cases) {
        const Bytes packed = test::rom::deflatedWithZeros({}, c.size);
        size_t size = 0;
        test::HeapMeter meter;
        // errorOf yields "no error" when nothing throws; on a throw the assignment never runs, so
        // size stays 0.
        EXPECT_EQ(errorOf([&] { size = Zlib::inflate(packed, CAP).size(); }), c.error) << c.stream;
        // The allowed peak is the smaller of stream size and cap, plus one block's rounding, so a
        // 64-times bomb may hold no more than the cap.
        EXPECT_LE(meter.peak(), static_cast<int64_t>(std::min(c.size, CAP)) + ROUNDING) << c.stream;
        EXPECT_EQ(size, c.size > CAP ? 0 : c.size) << c.stream;
    }
}

TEST(Zlib, DamagedStreamsRaiseTheInflatersErrors) {
    const Bytes packed = Zlib::deflate(sample(1000));
    Bytes badSum = packed;
    // Flipping the low bit of the last byte corrupts the Adler-32 trailer while the compressed
    // data itself stays intact.
    badSum.back() ^= 1;
    struct Case {
        const char* stream;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, Zlib::TRUNCATED_STREAM},
        {"not zlib", {'Q', 'O', 'V', 'M', 0, 0}, "incorrect header check"},
        {"cut short", Bytes(packed.begin(), packed.end() - 10), Zlib::TRUNCATED_STREAM},
        {"wrong Adler-32", badSum, "incorrect data check"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { Zlib::inflate(c.bytes, 1 << 20); }), c.error) << c.stream;
    }
}

} // namespace
