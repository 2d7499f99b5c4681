#pragma once

// ByteReader: little-endian reads from an in-memory byte block, with a
// position and a length. Every read that needs more bytes than remain raises
// END_OF_INPUT before touching anything, so a count taken from the input can
// never make the reader allocate more than the input holds.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morv::tools {

using Bytes = std::vector<uint8_t>;

// The reader's error for a read past the end; a negative count raises the
// byte buffer's OUTSIDE_BOUNDS (morv/Error.h).
inline constexpr const char* END_OF_INPUT = "Eof";

class ByteReader {
public:
    // Observes bytes, which must outlive the reader.
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    int64_t position() const { return position_; }
    int64_t length() const { return static_cast<int64_t>(bytes_.size()); }
    int64_t remaining() const { return length() - position_; }
    // A negative position counts as 0, one past the end as the end.
    void setPosition(int64_t position);

    int32_t readByte();
    int32_t readInt8();
    int32_t readUInt16();
    int32_t readInt16();
    int32_t readUInt24();
    int32_t readInt24();
    int32_t readInt32();

    // Full reads of exactly n bytes: fewer remaining raise END_OF_INPUT,
    // a negative n OUTSIDE_BOUNDS.
    Bytes readBytes(int64_t n);
    // The n bytes as a string of UTF-8 bytes, not validated.
    std::string readString(int64_t n);
    // A single read: copies up to n bytes, what remains when fewer do.
    // A negative n raises OUTSIDE_BOUNDS; n > 0 with nothing left,
    // END_OF_INPUT.
    Bytes readUpTo(int64_t n);

    // Raises END_OF_INPUT unless n bytes remain, OUTSIDE_BOUNDS for a
    // negative n: for checking a size read from the input before building
    // anything of that size.
    void require(int64_t n) const;

private:
    // The n bytes at the position, which then moves past them.
    std::span<const uint8_t> take(int64_t n);

    std::span<const uint8_t> bytes_;
    int64_t position_ = 0;
};

} // namespace morv::tools
