/*
 * Implements the reader's bounds checks and little-endian decoding. Every read goes through take,
 * which calls check before moving the position, and check calls fail to build the message.
 * Multi-byte values are assembled low byte first.
 */
#include "morv/tools/ByteReader.h"

#include "morv/Error.h"

#include <algorithm>

namespace morv::tools {

namespace {

std::string bytesCount(int64_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

void ByteReader::setPosition(int64_t position) {
    // Clamped to 0..length, so remaining never goes negative.
    position_ = std::clamp<int64_t>(position, 0, length());
}

void ByteReader::fail(const char* error, int64_t n, std::string_view what, const char* type) const {
    std::string message = error;
    message += " reading ";
    if (what.empty()) {
        // With no phrase, a fixed-width read names its type and a counted read names its count, as
        // in "Eof reading 5 bytes at offset 3".
        message += type != nullptr ? type : bytesCount(n);
    } else {
        message += what;
        if (type == nullptr) {
            message += " (";
            message += bytesCount(n);
            message += ')';
        }
    }
    message += " at offset ";
    // This is the position before the failing read, since check runs before take moves it.
    message += std::to_string(position_);
    if (!block_.empty()) {
        message += " of ";
        message += block_;
    }
    throw Error(message);
}

void ByteReader::check(int64_t n, std::string_view what, const char* type) const {
    // Tested first, so a negative n is never compared with remaining.
    if (n < 0) {
        fail(OUTSIDE_BOUNDS, n, what, type);
    }
    if (n > remaining()) {
        fail(END_OF_INPUT, n, what, type);
    }
}

void ByteReader::require(int64_t n, std::string_view what) const {
    check(n, what, nullptr);
}

std::span<const uint8_t> ByteReader::take(int64_t n, std::string_view what, const char* type) {
    check(n, what, type);
    auto taken = bytes_.subspan(static_cast<size_t>(position_), static_cast<size_t>(n));
    position_ += n;
    return taken;
}

int32_t ByteReader::readByte(std::string_view what) {
    return take(1, what, "a byte")[0];
}

int32_t ByteReader::readInt8(std::string_view what) {
    return static_cast<int8_t>(take(1, what, "a byte")[0]);
}

int32_t ByteReader::readUInt16(std::string_view what) {
    auto b = take(2, what, "a 16-bit integer");
    // Bytes 0x34, 0x12 give 0x1234.
    return b[0] | (b[1] << 8);
}

int32_t ByteReader::readInt16(std::string_view what) {
    return static_cast<int16_t>(readUInt16(what));
}

int32_t ByteReader::readUInt24(std::string_view what) {
    auto b = take(3, what, "a 24-bit integer");
    return b[0] | (b[1] << 8) | (b[2] << 16);
}

int32_t ByteReader::readInt24(std::string_view what) {
    const int32_t v = readUInt24(what);
    // Bit 23 set means negative: 0xFFFFFF gives 0xFFFFFF - 0x1000000 = -1.
    return (v & 0x800000) != 0 ? v - 0x1000000 : v;
}

int32_t ByteReader::readInt32(std::string_view what) {
    auto b = take(4, what, "a 32-bit integer");
    // Built in uint32_t so a top byte of 0x80 or more shifts without signed overflow; the cast
    // then gives the two's-complement value.
    return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                                (uint32_t{b[3]} << 24));
}

Bytes ByteReader::readBytes(int64_t n, std::string_view what) {
    auto b = take(n, what);
    return Bytes(b.begin(), b.end());
}

std::string ByteReader::readString(int64_t n, std::string_view what) {
    auto b = take(n, what);
    return std::string(b.begin(), b.end());
}

Bytes ByteReader::readUpTo(int64_t n, std::string_view what) {
    if (n > 0 && remaining() == 0) {
        fail(END_OF_INPUT, n, what, nullptr);
    }
    // A negative n passes the test above and reaches readBytes unchanged, which raises
    // OUTSIDE_BOUNDS. An n of 0 at the end returns no bytes.
    return readBytes(std::min(n, remaining()), what);
}

} // namespace morv::tools
