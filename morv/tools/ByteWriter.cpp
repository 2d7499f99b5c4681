/*
 * Appends integers to a byte vector lowest byte first, and appends raw bytes or text as given.
 * Each typed write checks its value against the range of its field before adding any byte, so a
 * write that throws leaves the vector unchanged.
 */
#include "morv/tools/ByteWriter.h"

#include "morv/Error.h"

namespace morv::tools {

namespace {

void checkRange(int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high) {
        throw Error(WRITE_OVERFLOW);
    }
}

} // namespace

// Shifting by 8 * i makes output byte i hold bits 8i to 8i+7 of value. For example, 0x123456 with
// count 3 appends 0x56, 0x34, 0x12.
void ByteWriter::put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::writeByte(int32_t value) {
    checkRange(value, 0, 0xFF);
    put(static_cast<uint32_t>(value), 1);
}

void ByteWriter::writeInt8(int32_t value) {
    checkRange(value, -0x80, 0x7F);
    put(static_cast<uint32_t>(value), 1);
}

void ByteWriter::writeUInt16(int32_t value) {
    checkRange(value, 0, 0xFFFF);
    put(static_cast<uint32_t>(value), 2);
}

void ByteWriter::writeInt16(int32_t value) {
    // A negative value becomes its two's complement in uint32_t, so -2 written here appends 0xFE,
    // 0xFF.
    checkRange(value, -0x8000, 0x7FFF);
    put(static_cast<uint32_t>(value), 2);
}

void ByteWriter::writeUInt24(int32_t value) {
    checkRange(value, 0, 0xFFFFFF);
    put(static_cast<uint32_t>(value), 3);
}

void ByteWriter::writeInt24(int32_t value) {
    checkRange(value, -0x800000, 0x7FFFFF);
    put(static_cast<uint32_t>(value), 3);
}

// No range check is needed, since every int32_t fits in four bytes.
void ByteWriter::writeInt32(int32_t value) {
    put(static_cast<uint32_t>(value), 4);
}

void ByteWriter::writeBytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::writeString(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

} // namespace morv::tools
