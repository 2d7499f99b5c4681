/*
 * Tests ByteWriter by reading its output back with ByteReader: every integer width and a UTF-8
 * string, checking the little-endian bytes directly for the first fields. It also checks that a
 * value outside its field raises "Overflow" and appends nothing.
 */
#include "morv/tools/ByteWriter.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

namespace {

using morv::tools::ByteReader;
using morv::tools::Bytes;
using morv::tools::ByteWriter;
using test::errorOf;

TEST(ByteWriter, WritesWhatTheReaderReads) {
    ByteWriter out;
    out.writeByte(200);
    out.writeInt8(-128);
    out.writeUInt16(0xBEEF);
    out.writeInt16(-2);
    out.writeUInt24(0xFF8000);
    out.writeInt24(-8388608);
    out.writeInt32(INT32_MIN);
    // "hé" is 3 bytes in UTF-8, since é takes two, hence the 3 in the length sum and in
    // readString.
    out.writeString("hé");
    EXPECT_EQ(out.length(), 1 + 1 + 2 + 2 + 3 + 3 + 4 + 3);
    EXPECT_EQ(Bytes(out.bytes().begin(), out.bytes().begin() + 6),
              (Bytes{200, 0x80, 0xEF, 0xBE, 0xFE, 0xFF}));

    const Bytes bytes = out.take();
    ByteReader in(bytes);
    EXPECT_EQ(in.readByte(), 200);
    EXPECT_EQ(in.readInt8(), -128);
    EXPECT_EQ(in.readUInt16(), 0xBEEF);
    EXPECT_EQ(in.readInt16(), -2);
    EXPECT_EQ(in.readUInt24(), 0xFF8000);
    EXPECT_EQ(in.readInt24(), -8388608);
    EXPECT_EQ(in.readInt32(), INT32_MIN);
    EXPECT_EQ(in.readString(3), "hé");
    // take hands over the bytes and leaves the writer at length 0.
    EXPECT_EQ(out.length(), 0);
}

TEST(ByteWriter, ValuesOutsideTheFieldRaiseOverflowAndWriteNothing) {
    ByteWriter out;
    // Each value is one step past its field's range, on the high or the low side.
    EXPECT_EQ(errorOf([&] { out.writeByte(256); }), "Overflow");
    EXPECT_EQ(errorOf([&] { out.writeByte(-1); }), "Overflow");
    EXPECT_EQ(errorOf([&] { out.writeInt8(128); }), "Overflow");
    EXPECT_EQ(errorOf([&] { out.writeUInt16(0x10000); }), "Overflow");
    EXPECT_EQ(errorOf([&] { out.writeInt16(-32769); }), "Overflow");
    EXPECT_EQ(errorOf([&] { out.writeUInt24(0x1000000); }), "Overflow");
    EXPECT_EQ(errorOf([&] { out.writeInt24(0x800000); }), "Overflow");
    // Length 0 shows that none of the failed writes appended a byte.
    EXPECT_EQ(out.length(), 0);
}

} // namespace
