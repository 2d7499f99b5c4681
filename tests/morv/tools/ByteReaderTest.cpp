/*
 * Tests ByteReader, which reads little-endian integers, byte runs and strings from a Bytes block
 * at a moving position. The tests check each width and its sign, full reads against readUpTo, the
 * error texts with optional names for the field and the block, that a failed read leaves the
 * position where it was, and that setPosition clamps into the block.
 */
#include "morv/tools/ByteReader.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using morv::tools::ByteReader;
using morv::tools::Bytes;
using test::errorOf;

TEST(ByteReader, ReadsLittleEndianIntegersOfEveryWidth) {
    // Offsets 2 and 3 hold 00 80: 0x8000 unsigned, -32768 signed; offsets 4 to 6 hold 00 80 FF,
    // read as 0xFF8000.
    const Bytes bytes = {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00,
                         0x00, 0x80, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x80};
    ByteReader in(bytes);
    EXPECT_EQ(in.readByte(), 255);
    EXPECT_EQ(in.readInt8(), -1);
    EXPECT_EQ(in.readUInt16(), 0x8000);
    in.setPosition(2);
    EXPECT_EQ(in.readInt16(), -32768);
    EXPECT_EQ(in.readUInt24(), 0xFF8000);
    // The sign comes from the last, most significant byte, here 00, so the leading FF leaves the
    // value positive.
    EXPECT_EQ(in.readInt24(), 0x007FFF) << "bytes FF 7F 00";
    in.setPosition(9);
    // Offsets 9 to 11 hold 00 00 80, the 24-bit sign bit alone, so the value is -2^23.
    EXPECT_EQ(in.readInt24(), -8388608);
    EXPECT_EQ(in.readInt32(), 0x04030201);
    EXPECT_EQ(in.readInt32(), INT32_MIN);
    EXPECT_EQ(in.remaining(), 0);
}

TEST(ByteReader, FullReadsAndSingleReads) {
    const Bytes bytes = {'a', 'b', 'c', 'd', 'e'};
    ByteReader in(bytes);
    EXPECT_EQ(in.readString(2), "ab");
    EXPECT_EQ(in.readBytes(0), Bytes{});
    // Asking for 10 with 3 left returns the 3 rather than failing, unlike readBytes.
    EXPECT_EQ(in.readUpTo(10), (Bytes{'c', 'd', 'e'})) << "a single read copies what remains";
    EXPECT_EQ(in.readUpTo(0), Bytes{});
    in.setPosition(1);
    EXPECT_EQ(in.readBytes(4), (Bytes{'b', 'c', 'd', 'e'}));
}

TEST(ByteReader, ErrorsLeaveThePositionWhereItWas) {
    const Bytes bytes = {1, 2, 3};
    struct Case {
        const char* read;
        std::function<void(ByteReader&)> f;
        const char* error;
    };
    // Unnamed integers are described by their width, named ones by the name; byte reads add the
    // count after a name; negative counts give OutsideBounds instead of Eof, and INT64_MAX is
    // expected to fail as Eof at offset 2.
    const Case cases[] = {
        {"u16 at 2", [](ByteReader& r) { r.readUInt16(); },
         "Eof reading a 16-bit integer at offset 2"},
        {"u24 at 2", [](ByteReader& r) { r.readUInt24(); },
         "Eof reading a 24-bit integer at offset 2"},
        {"s32 at 2", [](ByteReader& r) { r.readInt32(); },
         "Eof reading a 32-bit integer at offset 2"},
        {"s16 named", [](ByteReader& r) { r.readInt16("the count"); },
         "Eof reading the count at offset 2"},
        {"2 bytes at 2", [](ByteReader& r) { r.readBytes(2); }, "Eof reading 2 bytes at offset 2"},
        {"2 bytes named", [](ByteReader& r) { r.readString(2, "the name"); },
         "Eof reading the name (2 bytes) at offset 2"},
        {"huge full read", [](ByteReader& r) { r.readString(INT64_MAX); },
         "Eof reading 9223372036854775807 bytes at offset 2"},
        {"negative full read", [](ByteReader& r) { r.readBytes(-1, "the data"); },
         "OutsideBounds reading the data (-1 bytes) at offset 2"},
        {"negative single read", [](ByteReader& r) { r.readUpTo(-1); },
         "OutsideBounds reading -1 bytes at offset 2"},
        {"require 2", [](ByteReader& r) { r.require(2, "the pixels"); },
         "Eof reading the pixels (2 bytes) at offset 2"},
    };
    for (const Case& c : cases) {
        ByteReader in(bytes);
        in.setPosition(2);
        EXPECT_EQ(errorOf([&] { c.f(in); }), c.error) << c.read;
        // The position stays at 2 after every failure, so nothing is half consumed.
        EXPECT_EQ(in.position(), 2) << c.read;
    }
    ByteReader atEnd(bytes);
    atEnd.setPosition(3);
    EXPECT_EQ(errorOf([&] { atEnd.readByte(); }), "Eof reading a byte at offset 3");
    // readUpTo fails only when nothing at all remains.
    EXPECT_EQ(errorOf([&] { atEnd.readUpTo(5, "the data"); }),
              "Eof reading the data (5 bytes) at offset 3")
        << "a single read with nothing left";
    // A name given at construction is appended as "of the payload" to each error.
    ByteReader named(bytes, "the payload");
    named.setPosition(1);
    EXPECT_EQ(errorOf([&] { named.readUInt24("a colour"); }),
              "Eof reading a colour at offset 1 of the payload");
}

TEST(ByteReader, PositionIsClampedToTheBlock) {
    const Bytes bytes = {1, 2, 3};
    ByteReader in(bytes);
    // Out-of-range positions are clamped to 0 and to the length, not rejected.
    in.setPosition(-5);
    EXPECT_EQ(in.position(), 0);
    in.setPosition(99);
    EXPECT_EQ(in.position(), 3);
    EXPECT_EQ(in.length(), 3);
}

} // namespace
