#include "morv/tools/ByteReader.h"

#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using morv::tools::ByteReader;
using morv::tools::Bytes;
using test::errorOf;

TEST(ByteReader, ReadsLittleEndianIntegersOfEveryWidth) {
    const Bytes bytes = {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00,
                         0x00, 0x80, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x80};
    ByteReader in(bytes);
    EXPECT_EQ(in.readByte(), 255);
    EXPECT_EQ(in.readInt8(), -1);
    EXPECT_EQ(in.readUInt16(), 0x8000);
    in.setPosition(2);
    EXPECT_EQ(in.readInt16(), -32768);
    EXPECT_EQ(in.readUInt24(), 0xFF8000);
    EXPECT_EQ(in.readInt24(), 0x007FFF) << "bytes FF 7F 00";
    in.setPosition(9);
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
    const Case cases[] = {
        {"u16 at 2", [](ByteReader& r) { r.readUInt16(); }, "Eof"},
        {"u24 at 2", [](ByteReader& r) { r.readUInt24(); }, "Eof"},
        {"s32 at 2", [](ByteReader& r) { r.readInt32(); }, "Eof"},
        {"2 bytes at 2", [](ByteReader& r) { r.readBytes(2); }, "Eof"},
        {"huge full read", [](ByteReader& r) { r.readString(INT64_MAX); }, "Eof"},
        {"negative full read", [](ByteReader& r) { r.readBytes(-1); }, "OutsideBounds"},
        {"negative single read", [](ByteReader& r) { r.readUpTo(-1); }, "OutsideBounds"},
        {"require 2", [](ByteReader& r) { r.require(2); }, "Eof"},
    };
    for (const Case& c : cases) {
        ByteReader in(bytes);
        in.setPosition(2);
        EXPECT_EQ(errorOf([&] { c.f(in); }), c.error) << c.read;
        EXPECT_EQ(in.position(), 2) << c.read;
    }
    ByteReader atEnd(bytes);
    atEnd.setPosition(3);
    EXPECT_EQ(errorOf([&] { atEnd.readByte(); }), "Eof");
    EXPECT_EQ(errorOf([&] { atEnd.readUpTo(1); }), "Eof") << "a single read with nothing left";
}

TEST(ByteReader, PositionIsClampedToTheBlock) {
    const Bytes bytes = {1, 2, 3};
    ByteReader in(bytes);
    in.setPosition(-5);
    EXPECT_EQ(in.position(), 0);
    in.setPosition(99);
    EXPECT_EQ(in.position(), 3);
    EXPECT_EQ(in.length(), 3);
}

} // namespace
