/*
 * Tests the chunk record every ROM is built from: a kind byte, a name-length byte, the UTF-8 name,
 * a four-byte little-endian data length and the data. read turns a known kind into its chunk type,
 * and consumes an unknown kind and returns null. write refuses a name or kind that does not fit a
 * byte, before writing anything.
 */
#include "morv/rom/RomChunk.h"

#include "morv/rom/DataChunk.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

namespace {

using morv::rom::RomChunk;
using morv::tools::ByteReader;
using morv::tools::Bytes;
using morv::tools::ByteWriter;
using test::errorOf;

std::shared_ptr<Bytes> block(Bytes b) {
    return std::make_shared<Bytes>(std::move(b));
}

TEST(RomChunk, WritesTheChunkLayout) {
    ByteWriter out;
    RomChunk(5, "é", block({9, 8})).write(out);
    // kind, name length in UTF-8 bytes, name, data length, data
    EXPECT_EQ(out.bytes(), (Bytes{5, 2, 0xC3, 0xA9, 2, 0, 0, 0, 9, 8}));
}

TEST(RomChunk, ReadsBackWhatItWrote) {
    ByteWriter out;
    RomChunk(5, std::string(255, 'n'), block({1, 2, 3})).write(out);
    // A null data block is written with length 0 and comes back as an empty block, not null.
    RomChunk(6, "", nullptr).write(out);
    const Bytes bytes = out.take();
    ByteReader in(bytes);
    auto first = RomChunk::read(in);
    ASSERT_NE(dynamic_cast<morv::rom::DataChunk*>(first.get()), nullptr);
    EXPECT_EQ(first->name, std::string(255, 'n'));
    EXPECT_EQ(*first->data, (Bytes{1, 2, 3}));
    auto second = RomChunk::read(in);
    EXPECT_EQ(second->chunkType, RomChunk::AUDIO);
    EXPECT_EQ(second->name, "");
    EXPECT_TRUE(second->data->empty());
    EXPECT_EQ(in.remaining(), 0);
}

TEST(RomChunk, UnknownKindsAreConsumedAndYieldNothing) {
    // Kind 7 with name "x" and two data bytes fills 1 + 1 + 1 + 4 + 2 = 9 bytes, so the reader
    // stops at 9, ready for the data chunk that follows.
    const Bytes bytes = {7, 1, 'x', 2, 0, 0, 0, 0xAA, 0xBB, 5, 0, 0, 0, 0, 0};
    ByteReader in(bytes);
    EXPECT_EQ(RomChunk::read(in), nullptr);
    EXPECT_EQ(in.position(), 9);
    EXPECT_EQ(RomChunk::read(in)->chunkType, RomChunk::DATA);
}

TEST(RomChunk, WriteRefusesWhatCannotBeStored) {
    ByteWriter out;
    EXPECT_EQ(errorOf([&] { RomChunk(0, std::string(256, 'n'), nullptr).write(out); }),
              "Chunk name too long (256 bytes, at most 255)");
    EXPECT_EQ(errorOf([&] { RomChunk(256, "a", nullptr).write(out); }), "Overflow");
    EXPECT_EQ(out.length(), 0) << "nothing written";
}

} // namespace
