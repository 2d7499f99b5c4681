/*
 * Runs `romtool pack` and `romtool embed` mostly in-process through romtool::run, capturing the
 * status and both streams, and in a child process when the address space must be capped. The
 * fixture's SetUp writes a palette and a 3 x 1 sprite picture. manifest() rewrites cartridge.json
 * on every call with extra chunks appended, so each case replaces the previous one. The tests
 * check the exact stderr text, that a failure leaves out.rom absent or byte-for-byte as an earlier
 * run wrote it, and that no temporary file stays. PackOutput reuses ToolOutputChecks for how the
 * image file itself is written.
 */
#include "tools/romtool/PackCommand.h"

#include "morv/Sprite.h"
#include "morv/rom/RomFlash.h"
#include "morv/rom/RomLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/PackFixture.h"
#include "tests/support/ToolOutputChecks.h"
#include "tools/pack/FileBytes.h"
#include "tools/pack/Packer.h"
#include "tools/romtool/Romtool.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using test::pack::PackFixture;
using test::pack::Rgba;
using test::pack::wav;

// What one in-process run of romtool left: its exit status and everything it wrote to each stream.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome romtool(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = romtool::run(args, out, err);
    return {status, out.str(), err.str()};
}

class PackCommandTest : public ::testing::Test {
protected:
    // The picture is black, red and clear; the first test reads it back as indices 1, 2, 0, so
    // clear is index 0 of the fixture palette.
    void SetUp() override {
        fixture.writePalette();
        fixture.writePng("splash.png", 3, 1,
                         {PackFixture::BLACK, PackFixture::RED, PackFixture::CLEAR});
    }
    // A manifest of the palette, the sprite "splash" and `more` chunks.
    std::string manifest(const std::string& more = "") const {
        // `more` is pasted after the splash entry and before the closing bracket, so it must begin
        // with a comma.
        fixture.writeText(
            "cartridge.json",
            R"({"chunks": [{"kind": "palette", "name": "palette", "file": "palette.gpl"},
                              {"kind": "sprite", "name": "splash", "file": "splash.png"})" +
                more + "]}");
        return fixture.path("cartridge.json").string();
    }
    std::string out() const { return fixture.path("out.rom").string(); }

    PackFixture fixture;
};

TEST_F(PackCommandTest, WritesAnImageTheReaderReads) {
    const Outcome packed = romtool({"pack", manifest(), out()});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(packed.err, "");
    // The flag is true here and false for the --raw image read below.
    const auto rom = morv::rom::RomFlash::fromBytes(romtool::FileBytes::read(out()), true);
    EXPECT_EQ(rom->palette.numColors(), 3);
    const auto& splash = rom->sprites->at("splash");
    EXPECT_EQ(splash->width(), 3);
    EXPECT_EQ(splash->frame(0)->data, (std::vector<uint8_t>{1, 2, 0}));

    // The raw image goes to the same path, replacing the one just checked.
    const Outcome raw = romtool({"pack", "--raw", manifest(), out()});
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(morv::rom::RomFlash::fromBytes(romtool::FileBytes::read(out()), false)
                  ->sprites->count("splash"),
              1u);
}

TEST_F(PackCommandTest, BadSourcesFailWithTheAssetNamedAndWriteNothing) {
    fixture.writeFilledPng("wide.png", 300, 2, PackFixture::BLACK);
    fixture.writeFilledPng("sheet.png", 20, 8, PackFixture::WHITE);
    fixture.writePng("odd.png", 2, 1, {PackFixture::BLACK, Rgba{9, 9, 9, 255}});
    fixture.writeBytes("surround.wav", wav(1, 6, 44100, 16, std::vector<uint8_t>(12)));
    fixture.writeBytes("float.wav", wav(3, 1, 44100, 32, std::vector<uint8_t>(4)));
    // Pixels past the palette of the picture itself, which libpng reads as black.
    const std::vector<Rgba> blackAndRed = {PackFixture::BLACK, PackFixture::RED};
    // Pixel indices 0 and 2 against a 2-colour PNG palette, so pixel (1, 0) is past it.
    fixture.writeBytes("past.png", test::pack::palettePng(2, 1, blackAndRed, {0, 2}));
    std::vector<uint8_t> tiles(8 * 4, 1);
    tiles.back() = 7;
    // 8 × 4 pixels of index 1 with the last, pixel (7, 3) in row order, set to 7.
    fixture.writeBytes("past_tiles.png", test::pack::palettePng(8, 4, blackAndRed, tiles, 4));
    // Source files are named relative to the manifest's folder, and messages show them joined to
    // it.
    const std::string dir = fixture.dir().string();
    struct Case {
        std::string chunks;
        std::string message;
    };
    const Case cases[] = {
        {R"(, {"kind": "sprite", "name": "sp_logo", "file": "logo.png"})",
         "sprite \"sp_logo\": cannot read " + dir + "/logo.png: No such file or directory\n"},
        {R"(, {"kind": "sprite", "name": "sp_odd", "file": "odd.png"})",
         "sprite \"sp_odd\": " + dir +
             "/odd.png: pixel (1, 0) has the colour #090909, which is not in the palette\n"},
        {R"(, {"kind": "sprite", "name": "font:f", "file": "sheet.png"},
              {"kind": "font", "name": "f", "cellWidth": 6, "cellHeight": 8, "characters": "ab"})",
         "font \"f\": the sheet of 20 x 8 pixels is not a whole number of cells of 6 x "
         "8\n"},
        {R"(, {"kind": "sprite", "name": "sp_wide", "file": "wide.png"})",
         "sprite \"sp_wide\": " + dir +
             "/wide.png: 300 x 2 pixels; a sprite is at most 255 x 255\n"},
        {R"(, {"kind": "sprite", "name": "sp_past", "file": "past.png"})",
         "sprite \"sp_past\": " + dir +
             "/past.png: pixel (1, 0) has the index 2, past the PNG's palette of 2 colours\n"},
        {R"(, {"kind": "tileset", "name": "tiles", "file": "past_tiles.png", "tileWidth": 4,
              "tileHeight": 4})",
         "tileset \"tiles\": " + dir +
             "/past_tiles.png: pixel (7, 3) has the index 7, past the PNG's palette of 2 "
             "colours\n"},
        {R"(, {"kind": "audio", "name": "coin", "file": "surround.wav"})",
         "audio \"coin\": " + dir +
             "/surround.wav: 6 channels; only mono and stereo are supported\n"},
        {R"(, {"kind": "audio", "name": "pew", "file": "float.wav"})",
         "audio \"pew\": " + dir +
             "/float.wav: unsupported sample format (IEEE float); use 8-bit or 16-bit PCM\n"},
    };
    for (const Case& c : cases) {
        const std::string m = manifest(c.chunks);
        const Outcome r = romtool({"pack", m, out()});
        EXPECT_EQ(r.status, romtool::EXIT_FAILED) << c.chunks;
        // Every message is "romtool: ", the manifest path, then the chunk's kind and name.
        EXPECT_EQ(r.err, "romtool: " + m + ": " + c.message);
        EXPECT_FALSE(std::filesystem::exists(out())) << c.chunks;
    }
    // An image from an earlier build stays as it was.
    ASSERT_EQ(romtool({"pack", manifest(), out()}).status, 0);
    const std::vector<uint8_t> before = romtool::FileBytes::read(out());
    // The failing manifest must leave the image from the successful build before it untouched.
    EXPECT_EQ(romtool({"pack", manifest(cases[0].chunks), out()}).status, romtool::EXIT_FAILED);
    EXPECT_EQ(romtool::FileBytes::read(out()), before);
    // The image is written through a temporary whose name starts with "out.rom."; none may stay
    // after a failure.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.dir())) {
        EXPECT_EQ(entry.path().filename().string().find("out.rom."), std::string::npos)
            << "a temporary file is left behind: " << entry.path();
    }
}

// An image the reader would refuse is refused, and nothing is written: one
// too large with what would take it past the limit, in either form, before
// the picture is decoded; one of too many chunks with the reader's message.
TEST_F(PackCommandTest, RefusesWhatTheReaderRefuses) {
    fixture.writeBlackPng("big.png", 8192, 8192);
    const std::string bigTiles =
        R"(, {"kind": "tileset", "name": "tiles", "file": "big.png", "tileWidth": 1,
              "tileHeight": 1})";
    // The magic, the palette, the sprite "splash" and the tiles.
    int64_t imageBytes = 4 + (2 + 5 + 4 + 6) + int64_t{8192} * 8192;
    for (const morv::rom::RomChunk& chunk :
         romtool::Packer::pack(romtool::Manifest::read(manifest()))) {
        imageBytes += chunk.storedSize();
    }
    const std::string tooLarge = "romtool: " + manifest(bigTiles) +
                                 ": tileset \"tiles\": " + fixture.path("big.png").string() +
                                 ": its 8192 x 8192 pixels would take the image to " +
                                 std::to_string(imageBytes) +
                                 " bytes, past the 67108864 bytes an image may hold\n";
    // Both forms give the same message, since the size is judged before the picture is decoded.
    for (const bool raw : {false, true}) {
        const Outcome packed = raw ? romtool({"pack", "--raw", manifest(bigTiles), out()})
                                   : romtool({"pack", manifest(bigTiles), out()});
        EXPECT_EQ(packed.status, romtool::EXIT_FAILED);
        EXPECT_EQ(packed.err, tooLarge);
    }

    // The palette, the sprite and more data blocks than an image may hold.
    fixture.writeText("d.txt", "d");
    std::string blocks;
    // Enough data chunks that the expected message reports 65537 against the limit of 65536.
    for (int64_t i = 2; i <= morv::rom::RomLimits::MAX_CHUNKS; ++i) {
        blocks += R"(, {"kind": "data", "name": "d)" + std::to_string(i) + R"(", "file": "d.txt"})";
    }
    const std::string many = manifest(blocks);
    const Outcome counted = romtool({"pack", many, out()});
    EXPECT_EQ(counted.status, romtool::EXIT_FAILED);
    EXPECT_EQ(counted.err,
              "romtool: " + many +
                  R"(: chunk 65536 (data "d65536"): Too many chunks (65537, at most 65536))"
                  "\n");
    EXPECT_FALSE(std::filesystem::exists(out()));
}

// Names, kinds, keys and paths come from outside: every message shows their
// control bytes escaped, so that none reaches the terminal, and names the
// manifest (however it is named) and the source file.
TEST_F(PackCommandTest, MessagesEscapeWhatTheManifestAndItsSourcesWrite) {
    std::vector<uint8_t> cut = wav(1, 1, 8000, 8, {0x80, 0x80});
    // Appends a second chunk header whose id is ESC [ 2 J and whose size is 255, with no bytes
    // after it, so the parser reports that chunk as cut short.
    cut.insert(cut.end(), {0x1b, '[', '2', 'J', 0xFF, 0, 0, 0});
    fixture.writeBytes("cut.wav", cut);
    const std::string dir = fixture.dir().string();
    const struct {
        std::string chunks;
        std::string message;
    } cases[] = {
        {R"(, {"kind": "sprite", "name": "\u001b]0;owned\u0007", "file": "gone.png"})",
         "sprite \"\\x1b]0;owned\\x07\": cannot read " + dir +
             "/gone.png: No such file or directory"},
        {R"(, {"kind": "sprite", "name": "s", "file": "\u001b[2J\u009b.png"})",
         "sprite \"s\": cannot read " + dir + "/\\x1b[2J\\u009b.png: No such file or directory"},
        {R"(, {"kind": "audio", "name": "a", "file": "cut.wav"})",
         "audio \"a\": " + dir + "/cut.wav: the \"\\x1b[2J\" chunk is cut short"},
        {R"(, {"kind": "palette", "name": "again\u0007", "file": "palette.gpl"})",
         "palette \"again\\x07\": an image has one palette; this is a second one"},
        {R"(, {"kind": "\u001bc", "name": "x"})",
         "chunk 3: unknown kind \"\\x1bc\" (palette, tileset, sprite, font, data or audio)"},
        {R"(, {"kind": "data", "name": "d", "file": "x", "\u001bc": 1})",
         "chunk 3 (data \"d\"): unknown key \"\\x1bc\""},
    };
    for (const auto& c : cases) {
        manifest(c.chunks);
        // The manifest's own name is outside text too.
        const std::filesystem::path named = fixture.path("cart\x1b]2;t\x07.json");
        std::filesystem::rename(fixture.path("cartridge.json"), named);
        const Outcome r = romtool({"pack", named.string(), out()});
        EXPECT_EQ(r.status, romtool::EXIT_FAILED) << c.chunks;
        EXPECT_EQ(r.err, "romtool: " + dir + "/cart\\x1b]2;t\\x07.json: " + c.message + "\n");
        // Checks the raw bytes too, not only the expected text.
        EXPECT_EQ(r.err.find_first_of("\x07\x1b"), std::string::npos) << r.err;
    }
}

// The system reads a path only up to a NUL, and JSON keeps the last of two
// keys: either would pack another file than the manifest seems to name.
TEST_F(PackCommandTest, ANulInAPathOrAKeyGivenTwiceIsRefused) {
    const struct {
        std::string chunks;
        std::string message;
    } cases[] = {
        {R"(, {"kind": "sprite", "name": "s", "file": "splash.png\u0000junk"})",
         R"(chunk 3 (sprite "s"): "file" holds a NUL byte, which no path may)"},
        {R"(, {"kind": "sprite", "name": "s", "file": "gone.png", "file": "splash.png"})",
         R"(chunk 3: the key "file" is given twice)"},
    };
    for (const auto& c : cases) {
        const std::string m = manifest(c.chunks);
        const Outcome r = romtool({"pack", m, out()});
        EXPECT_EQ(r.status, romtool::EXIT_FAILED) << c.chunks;
        EXPECT_EQ(r.err, "romtool: " + m + ": " + c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(out()));
    }
}

// A picture within every limit that the process has no room for is an error
// naming the manifest, the chunk and the file, not the allocator's word.
TEST_F(PackCommandTest, AChunkThereIsNoMemoryForIsAnErrorNamingIt) {
    // The child's address space cap would stop a sanitized build before the pack runs.
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    // 64 MiB of tiles, within the image; decoded, 256 MiB of RGBA.
    fixture.writeBlackPng("tiles.png", 8192, 8191);
    const std::string m = manifest(R"(, {"kind": "tileset", "name": "tiles", "file": "tiles.png",
                                         "tileWidth": 1, "tileHeight": 1})");
    // The built binary runs in a child with its address space capped at 192 MiB; its stderr goes
    // to a file.
    const test::ChildResult r = test::runChild(ROMTOOL_PATH, {"pack", m, out()},
                                               fixture.path("stderr"), {rlim_t{192} << 20});
    EXPECT_EQ(r.status, romtool::EXIT_FAILED);
    EXPECT_EQ(r.err, "romtool: " + m + ": tileset \"tiles\": " +
                         fixture.path("tiles.png").string() + ": out of memory\n");
    EXPECT_FALSE(std::filesystem::exists(out()));
}

// OUT may be none of the files the image is made from, the manifest or a
// source, through a link or not; nor, for embed, the image: each is refused
// with both named, before anything is written, and stays as it was.
TEST_F(PackCommandTest, AnOutThatIsAnInputIsRefusedAndTheInputStays) {
    const std::string m = manifest();
    ASSERT_EQ(romtool({"pack", m, out()}).status, 0);
    const std::string splash = fixture.path("splash.png").string();
    const std::string palette = fixture.path("palette.gpl").string();
    const std::string link = fixture.path("palette-link").string();
    // The relative target resolves beside the link, so the case below reports the link as OUT and
    // palette.gpl as the input.
    std::filesystem::create_symlink("palette.gpl", link);
    const struct {
        std::vector<std::string> args;
        std::string out;
        std::string input;
    } cases[] = {
        {{"pack", m, m}, m, m},
        {{"pack", m, splash}, splash, splash},
        {{"pack", "--raw", m, link}, link, palette},
        {{"embed", out(), out()}, out(), out()},
    };
    for (const auto& c : cases) {
        const std::string before = test::fileText(c.input);
        const Outcome r = romtool(c.args);
        EXPECT_EQ(r.status, romtool::EXIT_FAILED) << c.out;
        EXPECT_EQ(r.err, "romtool: cannot write " + c.out + ": it is the same file as the input " +
                             c.input + "\n");
        // Compared with == so that a failure prints the path rather than both file contents.
        EXPECT_TRUE(test::fileText(c.input) == before) << c.input << " was written over";
    }
    // Nothing new is left in the folder, not even a temporary.
    EXPECT_EQ(test::fileNames(fixture.dir()),
              (std::set<std::string>{"cartridge.json", "out.rom", "palette-link", "palette.gpl",
                                     "splash.png"}));
}

// An allocation that fails past the packer's chunks names the file the
// command was working on, the manifest or the image: here an image of 24 MiB
// of data, made again in memory while it is checked and wrapped, and, in a
// file of 24 KB, inflated to be checked before it is embedded.
TEST_F(PackCommandTest, RunningOutOfMemoryNamesTheFileOfTheCommand) {
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    // A 24 MiB file of zeros written sparsely, so the fixture costs little disk.
    fixture.writeSparse("zeros.bin", {}, uintmax_t{24} << 20);
    const std::string m = manifest(R"(, {"kind": "data", "name": "zeros", "file": "zeros.bin"})");
    const std::string image = fixture.path("zeros.rom").string();
    ASSERT_EQ(romtool({"pack", m, image}).status, 0);
    const struct {
        std::vector<std::string> args;
        rlim_t addressSpace;
        std::string file;
    } cases[] = {
        {{"pack", m, out()}, rlim_t{64} << 20, m},
        {{"embed", image, fixture.path("zeros.cpp").string()}, rlim_t{32} << 20, image},
    };
    for (const auto& c : cases) {
        const test::ChildResult r =
            test::runChild(ROMTOOL_PATH, c.args, fixture.path("stderr"), {c.addressSpace});
        // A failed allocation must become this exit status, not end the process through
        // std::terminate.
        EXPECT_EQ(r.status, romtool::EXIT_FAILED) << "not std::terminate";
        EXPECT_EQ(r.err, "romtool: " + c.file + ": out of memory\n");
        // The same command succeeds uncapped, so only the cap caused the failure.
        EXPECT_EQ(test::runChild(ROMTOOL_PATH, c.args, fixture.path("stderr")).status, 0)
            << "without the cap";
    }
}

class PackOutput : public PackCommandTest {
protected:
    // A kilobyte that zlib cannot shrink makes an image longer than a
    // message.
    PackOutput() {
        // A linear congruential generator seeded with 1 keeps the noise the same on every run.
        std::vector<uint8_t> noise(1024);
        uint32_t state = 1;
        for (uint8_t& byte : noise) {
            state = state * 1664525u + 1013904223u;
            // Only the top byte of the state is kept.
            byte = static_cast<uint8_t>(state >> 24);
        }
        fixture.writeBytes("noise.bin", noise);
    }

    // Given the binary, a builder of the pack arguments for any output path, and the folder; the
    // builder rewrites the manifest each time it is called.
    const test::ToolOutputChecks checks{
        ROMTOOL_PATH,
        [this](const std::string& out) {
            return std::vector<std::string>{
                "pack", manifest(R"(, {"kind": "data", "name": "noise", "file": "noise.bin"})"),
                out};
        },
        fixture.dir()};
};

TEST_F(PackOutput, AFifoReceivesTheImageAndStaysAFifo) {
    // These tests hand the whole check to ToolOutputChecks; each covers one way the output path
    // can be set up.
    checks.writesIntoAFifo();
}

TEST_F(PackOutput, ASymlinkStaysASymlinkAndItsTargetHoldsTheImage) {
    checks.writesThroughASymlink();
}

TEST_F(PackOutput, ASymlinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
    checks.neverFollowsASymlinkAtTheOldTemporaryName();
}

TEST_F(PackOutput, ASigtermMidWriteLeavesThePreviousImageAndNoTemporaryFile) {
    checks.leavesTheFileAsItWasWhenSignalledMidWrite();
}

TEST_F(PackOutput, DescriptorLinksGetTheImageInWhatTheyStandFor) {
    checks.writesIntoWhatDescriptorLinksStandFor();
}

TEST_F(PackOutput, AnOldFileReplacedByRootKeepsItsOwner) {
    checks.keepsTheOwnerOfAFileItReplaces();
}

TEST_F(PackOutput, AFileSizeLimitIsAFailedWrite) {
    checks.failsAsAnyWriteDoesPastAFileSizeLimit();
}

TEST_F(PackOutput, ANameAsLongAsTheFolderTakesIsWritten) {
    checks.writesANameAsLongAsTheFolderTakes();
}

TEST_F(PackCommandTest, CommandLineErrors) {
    // Each of these is a usage error: too few or too many arguments, an unknown option, or an
    // empty OUT.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"pack"},
                                               {"pack", "only.json"},
                                               {"pack", "a", "b", "c"},
                                               {"pack", "-x", "a", "b"},
                                               {"pack", "a.json", ""}}) {
        const Outcome r = romtool(args);
        EXPECT_EQ(r.status, romtool::EXIT_USAGE);
        EXPECT_EQ(r.err, "romtool: usage: romtool pack [--raw] MANIFEST OUT\n");
    }
    // A manifest that cannot be read is a failed run with the system's reason, not a usage error.
    const Outcome missing = romtool({"pack", fixture.path("none.json").string(), out()});
    EXPECT_EQ(missing.status, romtool::EXIT_FAILED);
    EXPECT_EQ(missing.err, "romtool: cannot read " + fixture.path("none.json").string() +
                               ": No such file or directory\n");
}

TEST_F(PackCommandTest, EmbedWritesTheSourceOfAReadableImage) {
    ASSERT_EQ(romtool({"pack", manifest(), out()}).status, 0);
    const std::string source = fixture.path("image.cpp").string();
    const Outcome embedded = romtool({"embed", out(), source});
    EXPECT_EQ(embedded.status, 0) << embedded.err;
    const std::vector<uint8_t> text = romtool::FileBytes::read(source);
    // The written source must define the function that yields the image as base64.
    EXPECT_NE(std::string(text.begin(), text.end()).find("std::string imageBase64()"),
              std::string::npos);

    // The reader would refuse the raw form this embed is given.
    ASSERT_EQ(romtool({"pack", "--raw", manifest(), out()}).status, 0);
    std::filesystem::remove(source);
    const Outcome raw = romtool({"embed", out(), source});
    EXPECT_EQ(raw.status, romtool::EXIT_FAILED);
    EXPECT_EQ(raw.err.substr(0, 9), "romtool: ");
    // A refused embed writes no source file at all.
    EXPECT_FALSE(std::filesystem::exists(source)) << "an image the reader refuses is not embedded";
    EXPECT_EQ(romtool({"embed", out()}).status, romtool::EXIT_USAGE);
    // An empty OUT is a usage error for embed as well.
    EXPECT_EQ(romtool({"embed", out(), ""}).status, romtool::EXIT_USAGE);
}

} // namespace
