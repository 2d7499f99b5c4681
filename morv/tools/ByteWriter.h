#pragma once

// ByteWriter: little-endian writes into a growing byte block, the mirror of
// ByteReader. A value outside the range of the field it is written as raises
// WRITE_OVERFLOW instead of being cut to fit.

#include "morv/tools/ByteReader.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace morv::tools {

inline constexpr const char* WRITE_OVERFLOW = "Overflow";

class ByteWriter {
public:
    void writeByte(int32_t value);
    void writeInt8(int32_t value);
    void writeUInt16(int32_t value);
    void writeInt16(int32_t value);
    void writeUInt24(int32_t value);
    void writeInt24(int32_t value);
    void writeInt32(int32_t value);
    void writeBytes(std::span<const uint8_t> bytes);
    // The string's bytes as they are (UTF-8), without a length.
    void writeString(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    int64_t length() const { return static_cast<int64_t>(bytes_.size()); }
    // Hands the written bytes over, leaving the writer empty.
    Bytes take() { return std::move(bytes_); }

private:
    void put(uint32_t value, int count);

    Bytes bytes_;
};

} // namespace morv::tools
