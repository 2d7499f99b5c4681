#include "morv/rom/RomFlash.h"

#include "morv/Tileset.h"
#include "morv/audio/AudioData.h"
#include "morv/tools/Zlib.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RomFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace {

using morv::rom::RomFlash;
using morv::tools::Zlib;
using test::errorOf;
using test::rom::Bytes;
using test::rom::cat;
using test::rom::MAGIC;

const Bytes PALETTE = {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x80, 0xFF};

std::shared_ptr<morv::Rom> readRaw(const Bytes& image) {
    return RomFlash::fromBytes(image, false);
}

TEST(RomFlash, ReadsTheWorkedExample) {
    const Bytes image = test::rom::workedExample();
    ASSERT_EQ(image.size(), 21u);
    auto rom = readRaw(image);
    ASSERT_EQ(rom->palette.numColors(), 1);
    EXPECT_EQ(rom->palette.get(1)->hash, 0xFF8000);
    EXPECT_EQ(rom->palette.get(1)->a, 255);
    EXPECT_TRUE(rom->data->empty());

    auto fromZlib = RomFlash::fromBytes(Zlib::deflate(image));
    EXPECT_EQ(fromZlib->palette.get(1)->hash, 0xFF8000) << "compressed is the default";
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(image); }), "incorrect header check")
        << "a bare image read as zlib fails in the inflater";
}

TEST(RomFlash, ReadsTheEveryKindImage) {
    auto rom = readRaw(test::rom::everyKind());
    ASSERT_EQ(rom->palette.numColors(), 2);
    EXPECT_EQ(rom->palette.get(2)->hash, 0x112233);

    const morv::Tileset& ts = *rom->tilesets->at("ts");
    EXPECT_EQ(ts.tileWidth(), 2);
    EXPECT_EQ(ts.tileHeight(), 2);
    EXPECT_EQ(ts.numTiles(), 2);
    EXPECT_EQ(ts.getIndex(1, 1, 1), 8);

    EXPECT_EQ(*rom->data->at("d"), (Bytes{'a', 'b', 'c'}));
    const morv::audio::AudioData& a = *rom->audio->at("a");
    EXPECT_EQ(a.channels(), 2);
    EXPECT_EQ(a.rate(), 44100);
    EXPECT_EQ(a.bps(), 16);
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(a.getSampleInt(0, 0), -32768);
    EXPECT_EQ(a.getSampleInt(1, 0), 32767);
    EXPECT_EQ(a.getSampleInt(0, 1), 1);
    EXPECT_EQ(a.getSampleInt(1, 1), -1);
}

TEST(RomFlash, NamesAndOrder) {
    const Bytes image = cat({
        MAGIC,
        PALETTE,
        {0x05, 0x01, 'x', 0x01, 0x00, 0x00, 0x00, 'A'},                          // data x
        {0x06, 0x01, 'x', 0x0A, 0x00, 0x00, 0x00, 1, 8, 0, 0, 0, 8, 0, 0, 0, 0}, // audio x
        {0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x11, 0x22, 0x33},            // palette 2
        {0x09, 0x01, 'q', 0x02, 0x00, 0x00, 0x00, 0xEE, 0xEE},                   // kind 9
        {0x05, 0x01, 'x', 0x02, 0x00, 0x00, 0x00, 'B', 'C'},                     // data x again
        {0x05, 0x00, 0x00, 0x00, 0x00, 0x00},                                    // data "", empty
    });
    auto rom = readRaw(image);
    EXPECT_EQ(rom->palette.get(1)->hash, 0xFF8000) << "a second palette changes nothing";
    EXPECT_EQ(*rom->data->at("x"), (Bytes{'B', 'C'})) << "the later chunk of one kind stays";
    EXPECT_EQ(rom->audio->count("x"), 1u) << "kinds have their own names";
    EXPECT_TRUE(rom->data->at("")->empty());
    EXPECT_EQ(rom->data->size(), 2u) << "a chunk of kind 9 is skipped";
}

TEST(RomFlash, AddsToTheMapsItIsGiven) {
    auto data = std::make_shared<morv::DataMap>();
    (*data)["kept"] = std::make_shared<morv::tools::Bytes>(1, 7);
    morv::RomContent maps;
    maps.data = data;
    auto rom = RomFlash::fromBytes(test::rom::everyKind(), false, maps);
    EXPECT_EQ(rom->data, data);
    EXPECT_EQ(data->size(), 2u);
    EXPECT_EQ(data->count("d"), 1u);
}

TEST(RomFlash, DataBlocksAreTheChunksPayload) {
    auto rom = readRaw(test::rom::everyKind());
    auto again = rom->data->at("d");
    EXPECT_EQ(again, rom->data->at("d"));
}

TEST(RomFlash, MalformedImages) {
    struct Case {
        const char* image;
        Bytes bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", {}, "Eof"},
        {"3 bytes", {'Q', 'O', 'V'}, "Eof"},
        {"only the magic", MAGIC, "Eof"},
        {"wrong magic", cat({{'Q', 'O', 'V', 'N'}, PALETTE}), "Invalid magic number"},
        {"sprite first", cat({MAGIC, {0x03, 0x00, 0x00, 0x00, 0x00, 0x00}}),
         "First chunk in the ROM must be Palette (0x00). Got: 0x03"},
        {"kind 171 first", cat({MAGIC, {0xAB}}),
         "First chunk in the ROM must be Palette (0x00). Got: 0xAB"},
        {"cut in the name", cat({MAGIC, {0x00, 0x07, 'p', 'a', 'l'}}), "Eof"},
        {"cut in the data length", cat({MAGIC, {0x00, 0x00, 0x04, 0x00}}), "Eof"},
        {"negative data length", cat({MAGIC, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}),
         "OutsideBounds"},
        {"data length past the end, no data", cat({MAGIC, {0x00, 0x00, 0x04, 0, 0, 0}}), "Eof"},
        {"data length past the end, some data",
         cat({MAGIC, PALETTE, {0x05, 0x00, 0x04, 0, 0, 0, 'a', 'b'}}), "Eof"},
        {"huge data length", cat({MAGIC, PALETTE, {0x05, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 1}}), "Eof"},
        {"palette shorter than its count",
         cat({MAGIC, {0x00, 0x00, 0x04, 0, 0, 0, 0x02, 0x00, 0x80, 0xFF}}), "Eof"},
        {"second chunk cut in its header", cat({MAGIC, PALETTE, {0x05, 0x03, 'a'}}), "Eof"},
        {"audio samples cut short",
         cat({MAGIC,
              PALETTE,
              {0x06, 0x00, 0x0C, 0, 0, 0, 1, 0x40, 0x1F, 0, 0, 8},
              {0x04, 0, 0, 0, 1, 2}}),
         "Eof"},
        {"audio negative byte count",
         cat({MAGIC,
              PALETTE,
              {0x06, 0x00, 0x0A, 0, 0, 0, 1, 0x40, 0x1F, 0, 0, 8},
              {0xFF, 0xFF, 0xFF, 0xFF}}),
         "OutsideBounds"},
        {"tile pixels cut short",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x09, 0, 0, 0, 2, 2, 1, 0, 0, 0, 1, 2, 3}}), "Eof"},
        {"tile count far past the pixels",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x06, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
         "Eof"},
        {"negative tile count",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x06, 0, 0, 0, 8, 8, 0xFF, 0xFF, 0xFF, 0xFF}}),
         "OutsideBounds"},
        {"tile width 0, huge count",
         cat({MAGIC, PALETTE, {0x01, 0x00, 0x06, 0, 0, 0, 0, 8, 0xFF, 0xFF, 0xFF, 0x7F}}),
         "Mod by 0 Error."},
        {"audio header cut short", cat({MAGIC, PALETTE, {0x06, 0x00, 0x03, 0, 0, 0, 1, 2, 3}}),
         "Eof"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { readRaw(c.bytes); }), c.error) << c.image;
    }
}

TEST(RomFlash, DamagedZlibStreams) {
    Bytes packed = Zlib::deflate(test::rom::workedExample());
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(Bytes(packed.begin(), packed.end() - 5)); }),
              Zlib::TRUNCATED_STREAM);
    packed.back() ^= 0xFF;
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(packed); }), "incorrect data check");
}

// A zlib stream of n zero bytes, deflated piece by piece to stay small in memory.
Bytes zeroStream(size_t n) {
    z_stream s{};
    deflateInit(&s, 1);
    const Bytes zeros(1 << 16, 0);
    Bytes out;
    uint8_t buffer[1 << 14];
    int flush = Z_NO_FLUSH;
    do {
        const size_t feed = std::min(n, zeros.size());
        n -= feed;
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        s.next_in = const_cast<Bytef*>(zeros.data());
        s.avail_in = static_cast<uInt>(feed);
        do {
            s.next_out = buffer;
            s.avail_out = sizeof buffer;
            deflate(&s, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - s.avail_out));
        } while (s.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&s);
    return out;
}

TEST(RomFlash, ImagesInflatingPastTheCapAreRefused) {
    const Bytes packed = zeroStream(RomFlash::MAX_IMAGE_SIZE + 1);
    EXPECT_LT(packed.size(), 1u << 20);
    EXPECT_EQ(errorOf([&] { RomFlash::fromBytes(packed); }),
              "Inflated data exceeds 67108864 bytes");
}

} // namespace
