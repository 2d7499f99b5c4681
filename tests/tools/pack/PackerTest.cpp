/*
 * Checks Packer::pack, which takes a parsed manifest and returns one RomChunk for each of its
 * chunks, in order, each holding a kind, a name and a built payload. Pictures are mapped onto the
 * palette chunk's colours. Fonts reuse an earlier sprite named "font:<name>" as their glyph sheet,
 * and data and WAV files become payloads of their own. Errors are prefixed with the manifest's
 * path and the chunk's label. Heap peaks are watched to show that oversized sources are refused
 * from their size or headers before they are read or decoded.
 */
#include "tools/pack/Packer.h"

#include "morv/rom/RomChunk.h"
#include "morv/rom/RomLimits.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

namespace {

using romtool::Manifest;
using romtool::Packer;
using test::errorOf;
using test::pack::PackFixture;
using test::pack::Rgba;
using test::pack::wav;

// BLACK, RED and WHITE are the palette's colours and pack as indices 1, 2 and 3, while CLEAR packs
// as 0.
constexpr Rgba K = PackFixture::BLACK;
constexpr Rgba R = PackFixture::RED;
constexpr Rgba W = PackFixture::WHITE;
constexpr Rgba T = PackFixture::CLEAR;

class PackerTest : public ::testing::Test {
protected:
    // Every manifest this helper writes opens with the palette chunk, so any text passed in that
    // adds chunks must start with a comma.
    std::vector<morv::rom::RomChunk> pack(const std::string& chunks) {
        fixture.writeText(
            "cartridge.json",
            R"({"chunks": [{"kind": "palette", "name": "palette", "file": "palette.gpl"})" +
                chunks + "]}");
        return Packer::pack(Manifest::read(fixture.path("cartridge.json")));
    }
    std::string packError(const std::string& chunks) {
        return errorOf([&] { pack(chunks); });
    }
    // How errors begin: the manifest's path.
    std::string manifestPath() const { return fixture.path("cartridge.json").string(); }

    // writePalette provides palette.gpl, the file that every manifest here names first.
    void SetUp() override { fixture.writePalette(); }

    PackFixture fixture;
};

TEST_F(PackerTest, BuildsEveryKindsPayloadFromItsSource) {
    fixture.writePng("s.png", 3, 2, {K, R, W, T, W, R});
    fixture.writePng("font.png", 4, 2, {W, T, T, W, T, W, W, T});
    fixture.writePng("tiles.png", 4, 2, {K, K, R, R, K, K, R, W});
    fixture.writeText("map.tmj", "{}");
    fixture.writeBytes("a.wav", wav(1, 1, 44100, 8, {0x80, 0x00}));
    const auto chunks = pack(R"(,
        {"kind": "sprite", "name": "s", "file": "s.png", "duration": 7},
        {"kind": "sprite", "name": "font:f", "file": "font.png"},
        {"kind": "font", "name": "f", "cellWidth": 2, "cellHeight": 2, "spacing": 1, "characters": "aб"},
        {"kind": "tileset", "name": "tiles", "file": "tiles.png", "tileWidth": 2, "tileHeight": 2},
        {"kind": "data", "name": "map.tmj", "file": "map.tmj"},
        {"kind": "audio", "name": "a", "file": "a.wav"})");
    ASSERT_EQ(chunks.size(), 7u);
    EXPECT_EQ(chunks[0].chunkType, morv::rom::RomChunk::PALETTE);
    // The palette payload is the colour count, 3, then three bytes for each of the three colours.
    EXPECT_EQ(*chunks[0].data, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(chunks[1].chunkType, morv::rom::RomChunk::SPRITE);
    EXPECT_EQ(chunks[1].name, "s");
    // The bytes 1, 2, 3, 0, 3, 2 are the pixels K, R, W, T, W, R of s.png as palette indices, read
    // row by row, and the 7 is the manifest's duration.
    EXPECT_EQ(*chunks[1].data,
              (std::vector<uint8_t>{3, 2, 1, 0, 0, 0, 7, 0, 0, 0, // one frame of 7 ms
                                    1, 2, 3, 0, 3, 2, 0, 0}));
    EXPECT_EQ(chunks[3].chunkType, morv::rom::RomChunk::FONT);
    // The payload ends in the UTF-8 bytes of "aб", 'a' then 0xD0 0xB1. It carries no pixels; those
    // stay in the sprite "font:f" packed before it.
    EXPECT_EQ(*chunks[3].data, (std::vector<uint8_t>{1, 2, 2, 1, 3, 0, 'a', 0xD0, 0xB1}));
    EXPECT_EQ(chunks[4].chunkType, morv::rom::RomChunk::TILESET);
    // Two tiles, each cut out of the sheet and stored row by row.
    EXPECT_EQ(*chunks[4].data, (std::vector<uint8_t>{2, 2, 2, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(chunks[5].chunkType, morv::rom::RomChunk::DATA);
    EXPECT_EQ(*chunks[5].data, (std::vector<uint8_t>{'{', '}'}));
    EXPECT_EQ(chunks[6].chunkType, morv::rom::RomChunk::AUDIO);
    // First come one channel, the rate 44100 as 0x44 0xAC 0 0, eight bits and a sample byte count
    // of 2. Then the unsigned 8-bit samples 0x80 and 0x00 come out as 0x00 and 0x80, each value
    // less 128 as a signed byte.
    EXPECT_EQ(*chunks[6].data,
              (std::vector<uint8_t>{1, 0x44, 0xAC, 0, 0, 8, 2, 0, 0, 0, 0x00, 0x80}));
}

TEST_F(PackerTest, ErrorsNameTheAssetAndWhereItIsWrong) {
    fixture.writePng("ok.png", 2, 2, {K, K, K, K});
    // Its last pixel, (2, 1), has #010203, a colour the palette lacks.
    fixture.writePng("stray.png", 3, 2, {K, K, K, K, K, Rgba{1, 2, 3, 255}});
    fixture.writePng("half.png", 1, 1, {Rgba{0, 0, 0, 128}});
    // 256 pixels wide, one past the 255 a sprite may be.
    fixture.writeFilledPng("wide.png", 256, 1, K);
    // 20 is not a multiple of 8, so this sheet fails both as 8 x 8 font cells and as 8 x 8 tiles.
    fixture.writeFilledPng("sheet.png", 20, 16, K);
    fixture.writeText("broken.png", "not a picture");
    // The first argument is the WAV format tag and the second the channel count. three.wav has 3
    // channels, and float.wav is format 3, IEEE float, with 32-bit samples.
    fixture.writeBytes("three.wav", wav(1, 3, 8000, 8, {0, 0, 0}));
    fixture.writeBytes("float.wav", wav(3, 1, 8000, 32, {0, 0, 0, 0}));
    const std::string dir = fixture.dir().string();
    struct Case {
        std::string chunks;
        std::string error;
    };
    const Case cases[] = {
        {R"(, {"kind": "sprite", "name": "gone", "file": "gone.png"})",
         "sprite \"gone\": cannot read " + dir + "/gone.png: No such file or directory"},
        {R"(, {"kind": "data", "name": "d", "file": "missing.tmj"})",
         "data \"d\": cannot read " + dir + "/missing.tmj: No such file or directory"},
        {R"(, {"kind": "sprite", "name": "s", "file": "stray.png"})",
         "sprite \"s\": " + dir +
             "/stray.png: pixel (2, 1) has the colour #010203, which is not in the palette"},
        {R"(, {"kind": "tileset", "name": "t", "file": "stray.png", "tileWidth": 1, "tileHeight": 1})",
         "tileset \"t\": " + dir +
             "/stray.png: pixel (2, 1) has the colour #010203, which is not in the palette"},
        {R"(, {"kind": "sprite", "name": "s", "file": "half.png"})",
         "sprite \"s\": " + dir +
             "/half.png: pixel (0, 0) is partly transparent (alpha 128); pixels must be opaque "
             "or fully transparent"},
        {R"(, {"kind": "sprite", "name": "s", "file": "wide.png"})",
         "sprite \"s\": " + dir + "/wide.png: 256 x 1 pixels; a sprite is at most 255 x 255"},
        {R"(, {"kind": "sprite", "name": "s", "file": "broken.png"})",
         "sprite \"s\": " + dir + "/broken.png: not a readable PNG ("},
        {R"(, {"kind": "sprite", "name": "font:f", "file": "sheet.png"},
              {"kind": "font", "name": "f", "cellWidth": 8, "cellHeight": 8, "characters": "a"})",
         "font \"f\": the sheet of 20 x 16 pixels is not a whole number of cells of 8 x 8"},
        {R"(, {"kind": "sprite", "name": "font:f", "file": "ok.png"},
              {"kind": "font", "name": "f", "cellWidth": 1, "cellHeight": 1, "characters": "abcde"})",
         "font \"f\": 5 characters for 4 cells of the sheet"},
        {R"(, {"kind": "sprite", "name": "font:f", "file": "ok.png"},
              {"kind": "font", "name": "f", "cellWidth": 1, "cellHeight": 1, "characters": "aba"})",
         "font \"f\": the character U+0061 appears twice"},
        {R"(, {"kind": "font", "name": "f", "cellWidth": 1, "cellHeight": 1, "characters": "a"},
              {"kind": "sprite", "name": "font:f", "file": "ok.png"})",
         "font \"f\": its glyph sheet, the sprite \"font:f\", must come before it"},
        {R"(, {"kind": "tileset", "name": "t", "file": "sheet.png", "tileWidth": 8, "tileHeight": 8})",
         "tileset \"t\": " + dir +
             "/sheet.png: 20 x 16 pixels is not a whole number of tiles of 8 x 8"},
        {R"(, {"kind": "audio", "name": "a", "file": "three.wav"})",
         "audio \"a\": " + dir + "/three.wav: 3 channels; only mono and stereo are supported"},
        {R"(, {"kind": "audio", "name": "a", "file": "float.wav"})",
         "audio \"a\": " + dir +
             "/float.wav: unsupported sample format (IEEE float); use 8-bit or 16-bit PCM"},
        {R"(, {"kind": "palette", "name": "again", "file": "palette.gpl"})",
         "palette \"again\": an image has one palette; this is a second one"},
        {R"(, {"kind": "sprite", "name": "s", "file": "ok.png"},
              {"kind": "sprite", "name": "s", "file": "ok.png"})",
         "sprite \"s\": a second chunk of that kind and name"},
    };
    for (const Case& c : cases) {
        // Each expected message is the manifest's path, a colon and the case's text, compared as a
        // prefix because PNG errors go on with libpng's words.
        const std::string expected = manifestPath() + ": " + c.error;
        const std::string error = packError(c.chunks);
        EXPECT_EQ(error.substr(0, expected.size()), expected) << c.chunks;
    }
}

TEST_F(PackerTest, ThePaletteComesFirst) {
    // The only chunk here is data, so the palette-first rule fails even though the file it names
    // exists.
    fixture.writeText("cartridge.json",
                      R"({"chunks": [{"kind": "data", "name": "d", "file": "palette.gpl"}]})");
    EXPECT_EQ(errorOf([&] { Packer::pack(Manifest::read(fixture.path("cartridge.json"))); }),
              manifestPath() + ": the manifest's first chunk must be the palette");
}

// A data or WAV file larger than the image can still hold is refused, with
// what it would take the image to, before it is read; one that fills the
// image to the limit is packed. The files are sparse.
TEST_F(PackerTest, SourcesTooLargeForTheImageAreRefusedUnread) {
    const auto manifest = [&](const std::string& more) {
        fixture.writeText(
            "cartridge.json",
            R"({"chunks": [{"kind": "palette", "name": "palette", "file": "palette.gpl"})" + more +
                "]}");
        return Manifest::read(fixture.path("cartridge.json"));
    };
    const int64_t most = morv::rom::RomLimits::MAX_IMAGE_BYTES;
    // The palette's stored size comes from packing a manifest of the palette alone, so the limits
    // below follow whatever that chunk costs.
    const int64_t palette = Packer::pack(manifest("")).front().storedSize();
    // What the image holds beside its magic, its palette and the header of a
    // chunk named "s"; an audio chunk's payload has 10 bytes before the
    // samples, the WAV files 44.
    const int64_t room = most - 4 - palette - 7;
    const int64_t samples = room - 10;
    const int64_t chunkMost = INT32_MAX;
    const auto wavOf = [](int64_t bytes) {
        return test::pack::wavHeader(1, 1, 8000, 8, static_cast<uint32_t>(bytes));
    };
    const struct {
        const char* what;
        const char* kind;
        std::vector<uint8_t> head;
        int64_t size;
        bool packed;
    } files[] = {
        {"a data file that fills the image", "data", {}, room, true},
        {"a data file one byte larger", "data", {}, room + 1, false},
        {"the largest data file a chunk holds", "data", {}, chunkMost, false},
        {"a WAV file whose samples fill the image", "audio", wavOf(samples), 44 + samples, true},
        {"a WAV file of one sample more", "audio", wavOf(samples + 1), 44 + samples + 1, false},
        {"a WAV file of the most samples a chunk holds", "audio", wavOf(chunkMost - 44), chunkMost,
         false},
    };
    for (const auto& f : files) {
        // Each source is the case's header bytes, if any, written out to the stated size, so even
        // the largest is cheap to create.
        fixture.writeSparse("source", f.head, static_cast<uintmax_t>(f.size));
        const Manifest sources = manifest(R"(, {"kind": ")" + std::string(f.kind) +
                                          R"(", "name": "s", "file": "source"})");
        test::HeapMeter meter;
        const std::string error = errorOf([&] { Packer::pack(sources); });
        if (f.packed) {
            EXPECT_EQ(error, "no error") << f.what;
            continue;
        }
        const bool audio = std::string(f.kind) == "audio";
        // A worked case: a data file of room + 1 bytes is its own payload, so the image would
        // reach most - room + room + 1 = most + 1. A WAV of 44 + samples + 1 bytes has a payload
        // of 10 + samples + 1 = room + 1, so it reaches the same total.
        const int64_t payload = audio ? 10 + f.size - 44 : f.size;
        const std::string size = std::to_string(f.size);
        EXPECT_EQ(
            error,
            manifestPath() + ": " + f.kind + " \"s\": " + fixture.path("source").string() + ": " +
                (audio ? "the samples its " + size + " bytes can hold" : "its " + size + " bytes") +
                " would take the image to " + std::to_string(most - room + payload) +
                " bytes, past the " + std::to_string(most) + " bytes an image may hold")
            << f.what;
        // A peak under 1 MiB, for sources of up to INT32_MAX bytes, shows the refusal came from
        // the size and not the contents.
        EXPECT_LT(meter.peak(), 1 << 20) << f.what << ": the file was read";
    }
}

// Outside pictures are sized from their headers: a few kilobytes that claim
// 8192 x 8192 pixels are refused as a sprite (a font's glyph sheet too) or as
// a tile set cut into no whole tiles before a pixel is decoded, and a header
// whose data holds almost none of its pixels after a row of them.
TEST_F(PackerTest, PicturesAreCheckedFromTheirHeadersBeforeTheyAreDecoded) {
    // Decoded at four bytes a pixel, 8192 x 8192 would take 256 MiB, while the meter allows only
    // the file's own size and 1 MiB more.
    fixture.writeBlackPng("huge.png", 8192, 8192);
    // 8190 rows are not a multiple of the 8-pixel tile height, so the header alone refuses this
    // file.
    fixture.writeBlackPng("uneven.png", 8192, 8190);
    // With 1 x 1 tiles, claims.png passes every header check, so it is refused only when its pixel
    // data runs out, after a row.
    fixture.writeTruncatedPng("claims.png", 8192, 8191);
    const std::string dir = fixture.dir().string();
    const struct {
        std::string chunk;
        const char* file;
        std::string error;
    } cases[] = {
        {R"("kind": "sprite", "name": "s")", "huge.png",
         "sprite \"s\": " + dir + "/huge.png: 8192 x 8192 pixels; a sprite is at most 255 x 255"},
        {R"("kind": "sprite", "name": "font:f")", "huge.png",
         "sprite \"font:f\": " + dir +
             "/huge.png: 8192 x 8192 pixels; a sprite is at most 255 x 255"},
        {R"("kind": "tileset", "name": "t", "tileWidth": 8, "tileHeight": 8)", "uneven.png",
         "tileset \"t\": " + dir +
             "/uneven.png: 8192 x 8190 pixels is not a whole number of tiles of 8 x 8"},
        {R"("kind": "tileset", "name": "t", "tileWidth": 1, "tileHeight": 1)", "claims.png",
         "tileset \"t\": " + dir + "/claims.png: damaged PNG (Not enough image data)"},
    };
    for (const auto& c : cases) {
        const auto fileBytes =
            static_cast<int64_t>(std::filesystem::file_size(fixture.path(c.file)));
        test::HeapMeter meter;
        EXPECT_EQ(packError(", {" + c.chunk + R"(, "file": ")" + c.file + "\"}"),
                  manifestPath() + ": " + c.error);
        EXPECT_LT(meter.peak(), fileBytes + (1 << 20)) << c.chunk << ": the pixels were decoded";
    }
}

// A file without a size (a device, a pipe) is read to the image's limit and
// refused past it, never packed as an empty chunk; one that is a gigabyte of
// zeros after a picture's header is refused from its size, unread.
TEST_F(PackerTest, SourcesAreReadWithinTheImagesLimit) {
    // A 4 x 4 black PNG followed by zeros out to 1,900,000,000 bytes, far past the 67108864-byte
    // image limit.
    const std::vector<uint8_t> png = test::pack::blackPngWith(4, 4, {});
    fixture.writeSparse("sparse.png", png, 1900000000);
    const std::string image = " bytes an image may hold";
    const struct {
        std::string chunk;
        std::string error;
        int64_t peakUnder;
    } cases[] = {
        {R"("kind": "data", "name": "z", "file": "/dev/zero")",
         "data \"z\": /dev/zero: more than the 67108864" + image, (int64_t{96} << 20) + 65536},
        {R"("kind": "sprite", "name": "s", "file": "sparse.png")",
         "sprite \"s\": " + fixture.path("sparse.png").string() + ": more than the 67108864" +
             image,
         65536},
    };
    for (const auto& c : cases) {
        test::HeapMeter meter;
        EXPECT_EQ(packError(", {" + c.chunk + "}"), manifestPath() + ": " + c.error);
        EXPECT_LT(meter.peak(), c.peakUnder) << c.chunk;
    }
}

// What the pixels do not need is skipped: a sprite of 4 x 4 pixels whose
// text inflates to 790 MB costs its file and its pixels, and packs as the
// same picture without its text does.
TEST_F(PackerTest, APicturesTextIsNotInflated) {
    // writeTextLadenPng gives a 4 x 4 sprite whose text chunks inflate to about 790 MB. A peak
    // within the file's size and 256 KiB shows that text was never inflated.
    fixture.writeTextLadenPng("text.png");
    fixture.writeBytes("plain.png", test::pack::blackPngWith(4, 4, {}));
    const auto fileBytes =
        static_cast<int64_t>(std::filesystem::file_size(fixture.path("text.png")));
    test::HeapMeter meter;
    const auto chunks = pack(R"(, {"kind": "sprite", "name": "s", "file": "text.png"})");
    EXPECT_LT(meter.peak(), fileBytes + (256 << 10));
    const auto plain = pack(R"(, {"kind": "sprite", "name": "s", "file": "plain.png"})");
    ASSERT_EQ(chunks.size(), 2u);
    // The packed pixels match those of the same picture without its text, so skipping those chunks
    // loses nothing the sprite keeps.
    EXPECT_EQ(*chunks[1].data, *plain[1].data);
}

} // namespace
