#include "morv/tools/ByteReader.h"

#include "morv/Error.h"

#include <algorithm>

namespace morv::tools {

namespace {

void checkCount(int64_t n) {
    if (n < 0) {
        throw Error(OUTSIDE_BOUNDS);
    }
}

} // namespace

void ByteReader::setPosition(int64_t position) {
    position_ = std::clamp<int64_t>(position, 0, length());
}

void ByteReader::require(int64_t n) const {
    checkCount(n);
    if (n > remaining()) {
        throw Error(END_OF_INPUT);
    }
}

std::span<const uint8_t> ByteReader::take(int64_t n) {
    require(n);
    auto taken = bytes_.subspan(static_cast<size_t>(position_), static_cast<size_t>(n));
    position_ += n;
    return taken;
}

int32_t ByteReader::readByte() {
    return take(1)[0];
}

int32_t ByteReader::readInt8() {
    return static_cast<int8_t>(take(1)[0]);
}

int32_t ByteReader::readUInt16() {
    auto b = take(2);
    return b[0] | (b[1] << 8);
}

int32_t ByteReader::readInt16() {
    return static_cast<int16_t>(readUInt16());
}

int32_t ByteReader::readUInt24() {
    auto b = take(3);
    return b[0] | (b[1] << 8) | (b[2] << 16);
}

int32_t ByteReader::readInt24() {
    const int32_t v = readUInt24();
    return (v & 0x800000) != 0 ? v - 0x1000000 : v;
}

int32_t ByteReader::readInt32() {
    auto b = take(4);
    return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                                (uint32_t{b[3]} << 24));
}

Bytes ByteReader::readBytes(int64_t n) {
    auto b = take(n);
    return Bytes(b.begin(), b.end());
}

std::string ByteReader::readString(int64_t n) {
    auto b = take(n);
    return std::string(b.begin(), b.end());
}

Bytes ByteReader::readUpTo(int64_t n) {
    checkCount(n);
    if (n == 0) {
        return {};
    }
    return readBytes(std::max<int64_t>(1, std::min(n, remaining())));
}

} // namespace morv::tools
