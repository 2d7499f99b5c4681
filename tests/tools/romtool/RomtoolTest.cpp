#include "tools/romtool/Romtool.h"

#include "morv/tools/Zlib.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ControlBytes.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"
#include "tests/support/RomFixtures.h"
#include "tests/support/TempFile.h"
#include "tests/tools/romtool/InfoImages.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using nlohmann::json;
using test::tempFile;
using test::rom::Bytes;
using test::rom::cat;
using test::rom::MAGIC;

using Result = test::ChildResult;

// Runs the command in this process and captures both streams into strings. It suits cases that
// need no process limit, no failing stdout and no real file descriptor.
Result runInProcess(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    Result r;
    r.status = romtool::run(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Runs the romtool executable, its address space capped at addressSpace
// bytes (0: no cap).
Result runProcess(std::vector<std::string> args, test::ChildStdout where = test::ChildStdout::KEEP,
                  rlim_t addressSpace = 0) {
    // Stderr goes to a fresh temporary file. The limits carry the address-space cap, a zero second
    // field and the stdout mode.
    return test::runChild(ROMTOOL_PATH, std::move(args), tempFile("stderr", {}),
                          {addressSpace, 0, where});
}

TEST(RomtoolInfo, WorkedExamplePrintsItsOneColour) {
    const std::string file = tempFile("worked.rom", test::rom::workedExample());
    // --raw is needed because workedExample is not deflated; read without it, the image fails with
    // zlib's header error, as the raw_as_zlib case below shows.
    const Result r = runProcess({"info", "--raw", file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const json info = json::parse(r.out);
    EXPECT_EQ(info["palette"], json::array({"#FF8000"}));
    // Every kind the image lacks is still present as an empty array, not left out.
    for (const char* key : {"sprites", "tilesets", "tilemaps", "fonts", "data", "audio"}) {
        EXPECT_EQ(info[key], json::array()) << key;
    }
}

TEST(RomtoolInfo, ReadsZlibWrappedImagesByDefault) {
    // A deflated image read without --raw, so the default path inflates it before the reader sees
    // it.
    const std::string file =
        tempFile("every.zrom", morv::tools::Zlib::deflate(test::rom::everyKind()));
    const Result r = runInProcess({"info", file});
    ASSERT_EQ(r.status, 0) << r.err;
    const json info = json::parse(r.out);
    EXPECT_EQ(info["palette"], json::array({"#FF8000", "#112233"}));
    EXPECT_EQ(info["sprites"], json::parse(R"([{"name": "font:g", "width": 4, "height": 2,
                                                "frames": 1, "animations": ["idle"]}])"));
    EXPECT_EQ(info["tilemaps"], json::parse(R"([{"name": "tm", "tileset": "ts",
                                                 "hTiles": 2, "vTiles": 1}])"));
    EXPECT_EQ(info["fonts"], json::parse(R"([{"name": "g", "lineHeight": 2, "glyphs": 2},
                              {"name": "t", "lineHeight": 7, "glyphs": 1}])"));
    EXPECT_EQ(info["tilesets"],
              json::parse(R"([{"name": "ts", "tileWidth": 2, "tileHeight": 2, "count": 2}])"));
    EXPECT_EQ(info["data"], json::parse(R"([{"name": "d", "bytes": 3}])"));
    EXPECT_EQ(info["audio"], json::parse(R"([{"name": "a", "channels": 2, "rate": 44100,
                               "bitsPerSample": 16, "frames": 2}])"));
}

TEST(RomtoolInfo, NamesThatAreNotUtf8DoNotStopTheOutput) {
    // Appends one data chunk, after the worked example's palette, whose name is not valid UTF-8.
    const Bytes image = cat({test::rom::workedExample(), {0x05, 0x01, 0xFF, 0, 0, 0, 0}});
    const Result r = runInProcess({"info", "--raw", tempFile("badname.rom", image)});
    ASSERT_EQ(r.status, 0) << r.err;
    // The bad name comes out as the UTF-8 replacement character, so the JSON stays parseable and
    // the rest of the output still appears.
    EXPECT_EQ(json::parse(r.out)["data"][0]["name"], "\xEF\xBF\xBD");
}

// Every error names the file, and the chunk where there is one.
TEST(RomtoolInfo, RejectedImagesExitWithTheReadersMessageAfterTheFile) {
    const struct {
        const char* name;
        Bytes image;
        bool raw;
        std::string err;
    } cases[] = {
        {"magic_only", MAGIC, true, "Eof reading the first chunk's kind at offset 4 of the image"},
        {"bad_magic", {'Q', 'O', 'V', 'X', 0, 0, 1, 0, 0, 0, 0}, true, "Invalid magic number"},
        {"sprite_first", cat({MAGIC, {0x03, 0, 0, 0, 0, 0}}), true,
         "First chunk in the ROM must be Palette (0x00). Got: 0x03"},
        {"negative_length", cat({MAGIC, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}}), true,
         R"(chunk 0 (palette ""): OutsideBounds reading the data (-1 bytes) at offset 10 of the image)"},
        {"cut_sprite", cat({test::rom::workedExample(), {0x03, 4, 'h', 'e', 'r', 'o', 9, 0, 0, 0}}),
         true,
         R"(chunk 1 (sprite "hero"): Eof reading the data (9 bytes) at offset 31 of the image)"},
        {"raw_as_zlib", test::rom::workedExample(), false, "incorrect header check"},
        // Small files that claim gigabytes once decoded.
        {"many_frames",
         test::rom::deflatedWithChunk(0x03, "hero", test::rom::spriteHead(0, 0, 16'000'000),
                                      test::rom::spriteZeros(0, 0, 16'000'000)),
         false, R"(chunk 1 (sprite "hero"): Too many frames (16000000, at most 65536))"},
        {"many_cells",
         test::rom::deflatedWithChunk(0x02, "level", test::rom::tilemapHead(65536, 190),
                                      test::rom::tilemapZeros(65536, 190)),
         false, R"(chunk 1 (tilemap "level"): Too many cells (12451840, at most 1048576))"},
        {"sounds_at_1_hz",
         [] {
             // The worked example's palette is chunk 0, so the sounds "a", "b" and "c" are chunks
             // 1 to 3. The error names chunk 3, so the decoded-size limit is a running total over
             // chunks that only the third sound crosses.
             Bytes image = test::rom::workedExample();
             for (const char* name : {"a", "b", "c"}) {
                 test::rom::appendChunk(image, 0x06, name, test::rom::soundHead(1, 300), 300);
             }
             return morv::tools::Zlib::deflate(image);
         }(),
         false,
         R"(chunk 3 (audio "c"): Decoded assets exceed 134217728 bytes (the sound, at 1 Hz, )"
         R"(takes 52929816 bytes once converted to 44100 Hz))"},
    };
    // Each case runs as a child process. Stdout must stay empty, so no part of a description is
    // printed before an error.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"info"};
        if (c.raw) {
            args.push_back("--raw");
        }
        const std::string file = tempFile(c.name, c.image);
        args.push_back(file);
        const Result r = runProcess(args);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "romtool: " + file + ": " + c.err + "\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

// A write that fails (a full disk, a closed stdout) ends the command with
// status 1 and the system's reason after the file, however short the text.
TEST(RomtoolInfo, WriteFailuresEndWith1AndNameTheFile) {
    // One raw image with a short description, and one deflated image of 20 long animation names,
    // so the failure is caught for short and for longer output alike.
    const struct {
        const char* image;
        Bytes bytes;
        bool raw;
    } images[] = {
        {"worked.rom", test::rom::workedExample(), true},
        {"animations.zrom", test::rom::spriteOfLongAnimationNames(20), false},
    };
    for (const auto& image : images) {
        const std::string file = tempFile(image.image, image.bytes);
        std::vector<std::string> args = {"info", file};
        if (image.raw) {
            // --raw goes right after "info", before the file, and only for the raw image.
            args.insert(args.begin() + 1, "--raw");
        }
        // The expected reasons are the system texts for ENOSPC and EBADF. A discarded stdout ends
        // with 0, which shows the failures come from writing, not from reading.
        Result r = runProcess(args, test::ChildStdout::FULL);
        EXPECT_EQ(r.status, 1) << image.image;
        EXPECT_EQ(r.err,
                  "romtool: " + file + ": cannot write the description: No space left on device\n")
            << image.image;
        r = runProcess(args, test::ChildStdout::CLOSED);
        EXPECT_EQ(r.status, 1) << image.image;
        EXPECT_EQ(r.err,
                  "romtool: " + file + ": cannot write the description: Bad file descriptor\n")
            << image.image;
        r = runProcess(args, test::ChildStdout::DISCARD);
        EXPECT_EQ(r.status, 0) << image.image << ": " << r.err;
    }
}

// The image of 1,000 animations of 65,535 control bytes (about 70 KB)
// takes the reader 254 MiB, and took romtool over 900 MB when it built the
// whole text before writing it, so that under 512 MiB of address space it
// ended with a bare "std::bad_alloc"; now it describes it there. Under 128
// MiB reading it fails, with the file named.
TEST(RomtoolInfo, RunningOutOfMemoryEndsWith1AndNamesTheFile) {
    // Where address-space caps cannot be applied, the test is skipped rather than failed.
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    const std::string file = tempFile("animations.zrom", test::rom::spriteOfLongAnimationNames());
    // Under 512 MiB the description is written while it is built, so this run succeeds. The 128
    // MiB cap below is under what the reader needs, and that run must end with status 1 and the
    // message rather than an uncaught bad_alloc.
    Result r = runProcess({"info", file}, test::ChildStdout::DISCARD, rlim_t{512} << 20);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = runProcess({"info", file}, test::ChildStdout::DISCARD, rlim_t{128} << 20);
    EXPECT_EQ(r.status, 1) << "not std::terminate";
    EXPECT_EQ(r.err, "romtool: " + file + ": out of memory reading the image\n");
}

TEST(RomtoolInfo, BadCommandLines) {
    // Each malformed command line ends with status 2: no command, no file, an unknown option, two
    // files, and an unknown command.
    EXPECT_EQ(runInProcess({}).status, 2);
    EXPECT_EQ(runInProcess({"info"}).status, 2);
    EXPECT_EQ(runInProcess({"info", "--zip", "x"}).status, 2);
    EXPECT_EQ(runInProcess({"info", "a", "b"}).status, 2);
    const Result unknown = runInProcess({"frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    // rfind from position 0 checks only that the message is a prefix, since usage text may follow
    // it.
    EXPECT_EQ(unknown.err.rfind("romtool: unknown command: frobnicate\n", 0), 0u);
    const Result missing = runInProcess({"info", "/nonexistent/image.rom"});
    // A missing file is a read failure with status 1, and its message puts the path after "cannot
    // read" rather than before the reason.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "romtool: cannot read /nonexistent/image.rom: No such file or directory\n");
}

// `romtool info <(...)`: a pipe has no size, and is read to its end.
TEST(RomtoolInfo, ReadsAnImageFromAPipeWhoseWriterIsRunning) {
    const std::string file =
        tempFile("piped.zrom", morv::tools::Zlib::deflate(test::rom::everyKind()));
    const Result direct = runProcess({"info", file});
    ASSERT_EQ(direct.status, 0) << direct.err;
    // bash's <(...) hands romtool a path to a pipe whose writer is still running. exec makes the
    // shell become romtool, with "$0" the tool's path and "$1" the image. The piped output must
    // equal the direct read's.
    const Result piped =
        test::runChild("/bin/bash", {"-c", "exec \"$0\" info <(cat \"$1\")", ROMTOOL_PATH, file},
                       tempFile("stderr", {}), {0, 0, test::ChildStdout::KEEP});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, direct.out);
}

// A file larger than any image is refused: from its size when it has one,
// unread; once read that far when it has none.
TEST(RomtoolInfo, AFileLargerThanAnyImageIsRefused) {
    const std::string sparse = tempFile("sparse.rom", MAGIC);
    // Extends the file with zeros to 64 MiB + 1 = 67108865 bytes, one past the limit in the
    // expected message.
    std::filesystem::resize_file(sparse, (uintmax_t{64} << 20) + 1);
    // The first file has a size that can be checked before any read. /dev/zero has none and never
    // ends, so it can be refused only after reading past the limit.
    for (const std::string& file : {sparse, std::string("/dev/zero")}) {
        test::HeapMeter meter;
        const Result r = runInProcess({"info", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "romtool: " + file + ": more than the 67108864 bytes an image may hold\n");
        // Of /dev/zero, the limit is read before it is refused: at most the
        // last buffer and the one it doubled.
        EXPECT_LT(meter.peak(), file == sparse ? int64_t{1} << 16 : (int64_t{96} << 20) + 65536)
            << file;
    }
    std::filesystem::remove(sparse);
}

// Names come from the image: the readers' errors show them escaped, so that
// none reaches the terminal as a control.
TEST(RomtoolInfo, TheImagesNamesInTheReadersErrorsAreEscaped) {
    // CONTROL_NAME goes into the image as a chunk name, and CONTROL_NAME_SHOWN is its escaped form
    // expected in the message.
    const std::string& name = test::CONTROL_NAME;
    const std::string& shown = test::CONTROL_NAME_SHOWN;
    const struct {
        uint8_t kind;
        Bytes payload;
        std::string error;
    } cases[] = {
        {0x01,
         {0, 8, 0, 0, 0, 0},
         "chunk 1 (tileset \"" + shown + "\"): Invalid tile size 0 x 8 in tile set " + shown},
        {0x04,
         {0x01, 8, 8, 0, 0x01, 0x00, 'a'},
         "chunk 1 (font \"" + shown + "\"): Missing glyph sheet font:" + shown + " for grid font " +
             shown},
    };
    // Each case appends one chunk after the palette, so it is chunk 1. Its name appears both in
    // the chunk prefix and in the reader's own text, and both copies must be escaped.
    for (const auto& c : cases) {
        Bytes image = test::rom::workedExample();
        test::rom::appendChunk(image, c.kind, name, c.payload);
        const std::string file = tempFile("named.rom", image);
        const Result r = runProcess({"info", "--raw", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "romtool: " + file + ": " + c.error + "\n");
        // Beyond matching the expected text, no raw control byte may remain anywhere in stderr.
        test::expectNoControlBytes(r.err);
    }
}

// Paths come from the command line: every message of the executable shows
// what of them a terminal would act on escaped, and nothing else changes.
TEST(Romtool, MessagesEscapeThePathsOfTheCommandLine) {
    // The fixture gives a scratch folder and writes into it the palette that the manifest below
    // refers to.
    const test::pack::PackFixture fixture;
    fixture.writePalette();
    const std::string& odd = test::CONTROL_BYTES;
    const std::string& shown = test::CONTROL_BYTES_SHOWN;
    const std::string dir = fixture.dir().string();
    fixture.writeBytes("bad" + odd + ".rom", {'Q', 'O', 'V', 'X', 0, 0, 1, 0, 0, 0, 0});
    fixture.writeText("cart" + odd + ".json", R"({"chunks": [{"kind": "palette",
        "name": "palette", "file": "palette.gpl"}]})");
    const std::string missing = dir + "/gone" + odd + ".rom";
    const std::string bad = dir + "/bad" + odd + ".rom";
    const std::string manifest = dir + "/cart" + odd + ".json";
    // A path through a folder that does not exist, so pack cannot write its output there.
    const std::string nowhere = dir + "/no" + odd + "/out.rom";
    const struct {
        std::vector<std::string> args;
        std::string err; // the start of standard error
    } cases[] = {
        {{"info", missing},
         "romtool: cannot read " + dir + "/gone" + shown + ".rom: No such file or directory\n"},
        {{"info", "--raw", bad},
         "romtool: " + dir + "/bad" + shown + ".rom: Invalid magic number\n"},
        {{"x" + odd}, "romtool: unknown command: x" + shown + "\nusage:\n"},
        {{"pack", dir + "/gone" + odd + ".json", dir + "/out.rom"},
         "romtool: cannot read " + dir + "/gone" + shown + ".json: No such file or directory\n"},
        {{"pack", manifest, nowhere}, "romtool: cannot write " + dir + "/no" + shown + "/out.rom"},
        {{"embed", missing, dir + "/out.cpp"},
         "romtool: cannot read " + dir + "/gone" + shown + ".rom: No such file or directory\n"},
        {{"embed", bad, dir + "/out.cpp"},
         "romtool: " + dir + "/bad" + shown + ".rom: incorrect header check\n"},
    };
    // Each case needs only a nonzero status and a matching start of stderr, because pack's write
    // failure ends with a system reason that is not fixed here.
    for (const auto& c : cases) {
        const Result r = runProcess(c.args);
        EXPECT_NE(r.status, 0) << c.err;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        // The message is the first line; the usage may follow it.
        test::expectNoControlBytes(r.err.substr(0, r.err.find('\n') + 1));
    }
}

} // namespace
