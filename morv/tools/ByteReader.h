#pragma once

// ByteReader: little-endian reads from an in-memory byte block, with a
// position and a length. Every read that needs more bytes than remain raises
// END_OF_INPUT before touching anything, so a count taken from the input can
// never make the reader allocate more than the input holds.
//
// Its errors say what was being read and where: "Eof reading the tile count
// at offset 2 of the payload", "OutsideBounds reading the data (-1 bytes) at
// offset 6 of the image". Each read takes what it reads as a phrase, such as
// "the tile count" (by default what the read is: "a 32-bit integer", "4
// bytes"); the block is named once, when the reader is made. Counted reads
// add their count to the phrase.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morv::tools {

using Bytes = std::vector<uint8_t>;

// How the reader's error for a read past the end begins; one with a
// negative count begins as the byte buffer's OUTSIDE_BOUNDS (morv/Error.h).
inline constexpr const char* END_OF_INPUT = "Eof";

class ByteReader {
public:
    // Observes bytes, which must outlive the reader, as must block: how
    // errors name the bytes ("the payload"), none when empty.
    explicit ByteReader(std::span<const uint8_t> bytes, std::string_view block = {})
        : bytes_(bytes), block_(block) {}

    int64_t position() const { return position_; }
    int64_t length() const { return static_cast<int64_t>(bytes_.size()); }
    int64_t remaining() const { return length() - position_; }
    // A negative position counts as 0, one past the end as the end.
    void setPosition(int64_t position);

    int32_t readByte(std::string_view what = {});
    int32_t readInt8(std::string_view what = {});
    int32_t readUInt16(std::string_view what = {});
    int32_t readInt16(std::string_view what = {});
    int32_t readUInt24(std::string_view what = {});
    int32_t readInt24(std::string_view what = {});
    int32_t readInt32(std::string_view what = {});

    // Full reads of exactly n bytes: fewer remaining raise END_OF_INPUT,
    // a negative n OUTSIDE_BOUNDS.
    Bytes readBytes(int64_t n, std::string_view what = {});
    // The n bytes as a string of UTF-8 bytes, not validated.
    std::string readString(int64_t n, std::string_view what = {});
    // A single read: copies up to n bytes, what remains when fewer do.
    // A negative n raises OUTSIDE_BOUNDS; n > 0 with nothing left,
    // END_OF_INPUT.
    Bytes readUpTo(int64_t n, std::string_view what = {});

    // Raises END_OF_INPUT unless n bytes remain, OUTSIDE_BOUNDS for a
    // negative n: for checking a size read from the input before building
    // anything of that size.
    void require(int64_t n, std::string_view what = {}) const;

private:
    // The n bytes at the position, which then moves past them. type is
    // what a read of a fixed width reads, such as "a byte", for an error
    // without what; null for a counted read, whose error shows n.
    std::span<const uint8_t> take(int64_t n, std::string_view what, const char* type = nullptr);
    void check(int64_t n, std::string_view what, const char* type) const;
    [[noreturn]] void fail(const char* error, int64_t n, std::string_view what,
                           const char* type) const;

    std::span<const uint8_t> bytes_;
    std::string_view block_;
    int64_t position_ = 0;
};

} // namespace morv::tools
