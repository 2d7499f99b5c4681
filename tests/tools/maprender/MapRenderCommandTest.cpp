// The maprender command itself: what it prints and the status it ends with.

#include "morv/tools/Base64.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ControlBytes.h"
#include "tests/support/FileText.h"
#include "tests/support/PackFixture.h"
#include "tests/support/ToolOutputChecks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = test::ChildResult;

// Runs maprender with the arguments, its address space capped at limitBytes
// (0: no cap).
Result run(std::vector<std::string> args, const fs::path& dir, rlim_t limitBytes = 0,
           rlim_t fileBytes = 0) {
    return test::runChild(MAPRENDER_PATH, std::move(args), dir / "stderr", {limitBytes, fileBytes});
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    putBigEndian(out, static_cast<uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// The start of an RGBA PNG of width x height: its header and the first bytes
// of its pixel data, enough to learn the size before the pixels are read.
std::string pngStart(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header += std::string{8, 6, 0, 0, 0}; // 8 bits, RGBA, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", std::string{0x78, 0x01});
    return png;
}

class MapRenderCommand : public ::testing::Test {
protected:
    // A one-cell map, of its first tile, on the tile set "sheet.tsj" of
    // columns x columns tiles of 8 x 8 pixels in the picture.
    void mapOnPicture(const std::string& png, int side, int columns = 1) {
        write(dir / "map.tmj",
              R"({"orientation": "orthogonal", "infinite": false, "width": 1, "height": 1,
                  "tilewidth": 8, "tileheight": 8,
                  "tilesets": [{"firstgid": 1, "source": "sheet.tsj"}],
                  "layers": [{"type": "tilelayer", "name": "ground", "width": 1, "height": 1,
                              "data": "AQAAAA=="}]})");
        write(dir / "sheet.tsj", R"({"image": "sheet.png", "tilewidth": 8, "tileheight": 8,
                                     "columns": )" +
                                     std::to_string(columns) + R"(, "tilecount": )" +
                                     std::to_string(columns * columns) + R"(, "imagewidth": )" +
                                     std::to_string(side) + R"(, "imageheight": )" +
                                     std::to_string(side) + "}");
        write(dir / "sheet.png", png);
    }

    // A scratch folder of its own, removed afterwards.
    test::pack::PackFixture scratch;
    const fs::path dir = scratch.dir();
};

// An empty name names no file: it is not passed over for the next.
TEST_F(MapRenderCommand, ACommandLineItCannotUseIsAUsageError) {
    const std::string map = SKARNEL_CARTRIDGE_DIR "/maps/intro.tmj";
    const std::string out = (dir / "out.png").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"only-one-file.tmj"}, {map, ""}, {map, "", out}, {"", map, out}}) {
        const Result r = run(args, dir);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_EQ(r.err.rfind("usage: maprender", 0), 0u) << r.err;
    }
    EXPECT_EQ(test::fileNames(dir), std::set<std::string>{"stderr"});
}

TEST_F(MapRenderCommand, AMapItCannotReadEndsWith1AndTheReason) {
    const Result r = run({(dir / "missing.tmj").string(), (dir / "out.png").string()}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("maprender: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("missing.tmj"), std::string::npos) << r.err;
}

TEST_F(MapRenderCommand, RunningOutOfMemoryEndsWith1AndNamesTheMap) {
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    // A tile set of 1024 x 1024 tiles in a picture of 8192 x 8192 pixels,
    // which takes 256 MiB to decode: more than the process may have.
    test::pack::PackFixture sources;
    sources.writeBlackPng("black.png", 8192, 8192);
    mapOnPicture(test::fileText(sources.path("black.png")), 8192, 1024);
    const Result r =
        run({(dir / "map.tmj").string(), (dir / "out.png").string()}, dir, rlim_t{128} << 20);
    EXPECT_EQ(r.status, 1) << "not std::terminate";
    EXPECT_EQ(r.err, "maprender: " + (dir / "map.tmj").string() + ": out of memory\n");
}

TEST_F(MapRenderCommand, APictureThatClaimsPixelsItDoesNotHoldIsRefusedWithoutTheirMemory) {
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    // Its header claims 256 MiB of pixels; the process may have a quarter of that.
    mapOnPicture(pngStart(8192, 8192), 8192, 1024);
    const Result r =
        run({(dir / "map.tmj").string(), (dir / "out.png").string()}, dir, rlim_t{64} << 20);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "maprender: " + (dir / "map.tmj").string() + ": " +
                         (dir / "sheet.png").string() +
                         ": damaged PNG (read beyond end of data)\n");
}

TEST_F(MapRenderCommand, FilesNestedDeepEnoughToExhaustTheStackEndWith1AndTheReason) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    write(dir / "deep.tmj",
          R"({"properties": [{"name": "next", "value": )" + deep + R"(}], "layers": []})");
    Result r = run({(dir / "deep.tmj").string(), (dir / "out.png").string()}, dir);
    EXPECT_EQ(r.status, 1) << "not a signal";
    EXPECT_EQ(r.err, "maprender: " + (dir / "deep.tmj").string() +
                         ": JSON nested deeper than 64 levels at line 1, column 104\n");

    mapOnPicture(pngStart(8, 8), 8);
    write(dir / "sheet.tsj", R"({"tiles": [{"id": 0, "properties": )" + deep + "}]}");
    r = run({(dir / "map.tmj").string(), (dir / "out.png").string()}, dir);
    EXPECT_EQ(r.status, 1) << "not a signal";
    EXPECT_EQ(r.err, "maprender: " + (dir / "map.tmj").string() + ": " +
                         (dir / "sheet.tsj").string() +
                         ": JSON nested deeper than 64 levels at line 1, column 97\n");
}

TEST_F(MapRenderCommand, AtScale1ThePictureIsWrittenWithoutACopy) {
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    // 512 x 512 empty cells: a picture of 4096 x 4096 pixels, 64 MiB.
    constexpr int SIDE = 512;
    constexpr rlim_t PICTURE = rlim_t{SIDE} * 8 * SIDE * 8 * 4;
    const std::string data = morv::tools::Base64::encode(std::vector<uint8_t>(4 * SIDE * SIDE));
    write(dir / "big.tmj", R"({"tilesets": [{"firstgid": 1, "source": ")" SKARNEL_CARTRIDGE_DIR
                           R"(/tiles.tsj"}], "layers": [{"type": "tilelayer", "name": "ground",
                           "width": 512, "height": 512, "data": ")" +
                               data + R"("}]})");
    const Result r =
        run({(dir / "big.tmj").string(), (dir / "out.png").string()}, dir, PICTURE * 3 / 2);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// The picture goes through a temporary file beside it: a write that fails
// (here past a file-size limit) leaves the previous picture as it was, and no
// temporary file behind, and says why.
TEST_F(MapRenderCommand, AFailedWriteLeavesThePreviousPictureIntact) {
    const std::string previous(100, 'p');
    write(dir / "out.png", previous);
    const Result r =
        run({SKARNEL_CARTRIDGE_DIR "/maps/intro.tmj", (dir / "out.png").string()}, dir, 0, 4096);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "maprender: cannot write " + (dir / "out.png").string() + ": File too large\n");
    EXPECT_EQ(test::fileText(dir / "out.png"), previous);
    EXPECT_EQ(test::fileNames(dir), (std::set<std::string>{"out.png", "stderr"}));

    // Without the limit it is replaced by the picture.
    EXPECT_EQ(
        run({SKARNEL_CARTRIDGE_DIR "/maps/intro.tmj", (dir / "out.png").string()}, dir).status, 0);
    EXPECT_EQ(test::fileText(dir / "out.png").substr(1, 3), "PNG");
}

// None of the files the picture is drawn from is written over: the map, its
// tile set or the tile set's picture, named as they are or through a link.
TEST_F(MapRenderCommand, AnOutThatIsAnInputIsRefusedAndTheInputStays) {
    scratch.writeFilledPng("white.png", 8, 8, test::pack::PackFixture::WHITE);
    mapOnPicture(test::fileText(dir / "white.png"), 8);
    fs::create_symlink("sheet.png", dir / "link.png");
    const std::string map = (dir / "map.tmj").string();
    const struct {
        fs::path out;
        fs::path input;
    } cases[] = {
        {dir / "map.tmj", dir / "map.tmj"},
        {dir / "sheet.tsj", dir / "sheet.tsj"},
        {dir / "sheet.png", dir / "sheet.png"},
        {dir / "link.png", dir / "sheet.png"},
    };
    for (const auto& c : cases) {
        const std::string before = test::fileText(c.input);
        const Result r = run({map, c.out.string()}, dir);
        EXPECT_EQ(r.status, 1) << c.out;
        EXPECT_EQ(r.err, "maprender: cannot write " + c.out.string() +
                             ": it is the same file as the input " + c.input.string() + "\n");
        EXPECT_TRUE(test::fileText(c.input) == before) << c.input << " was written over";
    }
    EXPECT_EQ(test::fileNames(dir), (std::set<std::string>{"link.png", "map.tmj", "sheet.png",
                                                           "sheet.tsj", "stderr", "white.png"}));
}

class MapRenderOutput : public MapRenderCommand {
protected:
    const test::ToolOutputChecks checks{
        MAPRENDER_PATH,
        [](const std::string& out) {
            return std::vector<std::string>{SKARNEL_CARTRIDGE_DIR "/maps/intro.tmj", out};
        },
        dir};
};

TEST_F(MapRenderOutput, AFifoReceivesThePictureAndStaysAFifo) {
    checks.writesIntoAFifo();
}

TEST_F(MapRenderOutput, ASymlinkStaysASymlinkAndItsTargetHoldsThePicture) {
    checks.writesThroughASymlink();
}

TEST_F(MapRenderOutput, ASymlinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
    checks.neverFollowsASymlinkAtTheOldTemporaryName();
}

TEST_F(MapRenderOutput, ASigtermMidWriteLeavesThePreviousPictureAndNoTemporaryFile) {
    checks.leavesTheFileAsItWasWhenSignalledMidWrite();
}

TEST_F(MapRenderOutput, DescriptorLinksGetThePictureInWhatTheyStandFor) {
    checks.writesIntoWhatDescriptorLinksStandFor();
}

TEST_F(MapRenderOutput, AnOldFileReplacedByRootKeepsItsOwner) {
    checks.keepsTheOwnerOfAFileItReplaces();
}

TEST_F(MapRenderOutput, AFileSizeLimitIsAFailedWrite) {
    checks.failsAsAnyWriteDoesPastAFileSizeLimit();
}

TEST_F(MapRenderOutput, ANameAsLongAsTheFolderTakesIsWritten) {
    checks.writesANameAsLongAsTheFolderTakes();
}

// A map whose tile set begins at gid 3 would be drawn with other tiles than
// the level's: refused, naming the map and its first gid.
TEST_F(MapRenderCommand, AMapWhoseTileSetDoesNotBeginAtGid1EndsWith1AndNamesItsFirstGid) {
    mapOnPicture(std::string(), 8);
    std::string map = test::fileText(dir / "map.tmj");
    map.replace(map.find("\"firstgid\": 1"), 13, "\"firstgid\": 3");
    write(dir / "map.tmj", map);
    const Result r = run({(dir / "map.tmj").string(), (dir / "out.png").string()}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "maprender: " + (dir / "map.tmj").string() +
                         ": the tile set begins at gid 3: the level reads gid 1 as its first "
                         "tile\n");
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// A tile set's picture is read as the packer reads it: a pixel past the
// picture's own palette is refused, not drawn black.
TEST_F(MapRenderCommand, ATilePixelPastItsPicturesPaletteEndsWith1AndNamesIt) {
    std::vector<uint8_t> indices(64, 0);
    indices[9] = 1;
    const std::vector<uint8_t> png = test::pack::palettePng(8, 8, {{10, 20, 30, 255}}, indices);
    mapOnPicture(std::string(png.begin(), png.end()), 8);
    const Result r = run({(dir / "map.tmj").string(), (dir / "out.png").string()}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "maprender: " + (dir / "map.tmj").string() + ": " +
                         (dir / "sheet.png").string() +
                         ": pixel (1, 1) has the index 1, past the PNG's palette of 1 colour\n");
    EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// Paths come from the command line and from the map: every message shows
// what of them a terminal would act on escaped, and names the map first.
TEST_F(MapRenderCommand, MessagesEscapeThePathsAndNameTheMap) {
    const std::string& odd = test::CONTROL_BYTES;
    const std::string& shown = test::CONTROL_BYTES_SHOWN;
    const std::string tiles =
        R"("tilesets": [{"firstgid": 1, "source": ")" SKARNEL_CARTRIDGE_DIR R"(/tiles.tsj"}])";
    const auto ground = [](const std::string& keys) {
        return R"("layers": [{"type": "tilelayer", "name": "ground", )" + keys + "}]";
    };
    const std::string mapFile = (dir / ("m" + odd + ".tmj")).string();
    const std::string map = dir.string() + "/m" + shown + ".tmj";
    const std::string out = (dir / "out.png").string();
    const struct {
        std::string text; // of the map; none for a map that is not there
        std::string out;
        std::string err;
    } cases[] = {
        {"", out, "cannot read " + map + ": No such file or directory"},
        {"{", out, map + ": not valid JSON ("},
        {"{" + ground(R"("width": 1, "height": 1, "data": "AA*A")") + ", " + tiles + "}", out,
         map + ": layer \"ground\": Invalid base64 character at position 2"},
        {"{" + ground(R"("width": 1, "height": 1, "compression": "zlib", "data": "AAAAAA==")") +
             ", " + tiles + "}",
         out,
         map + ": layer \"ground\": compressed layer data is not read (\"compression\" is "
               "\"zlib\")"},
        {"{" + ground(R"("width": 1, "height": 1, "data": "AAAAAA==")") + "}", out,
         map + R"(: expected exactly one tile set, referenced by its "source" file)"},
        {R"({"tilesets": [{"firstgid": 1, "source": "t)" + std::string("\\u001b[2J\\u009b") +
             R"(.tsj"}]})",
         out,
         map + ": cannot read " + dir.string() +
             "/t\\x1b[2J\\u009b.tsj: No such file or directory"},
        {"{" +
             ground(R"("width": 2049, "height": 1, "data": ")" +
                    morv::tools::Base64::encode(std::vector<uint8_t>(4 * 2049)) + "\"") +
             ", " + tiles + "}",
         out, map + ": a picture of 16392 x 8 pixels is too large"},
        {"{" + ground(R"("width": 1, "height": 1, "data": "AAAAAA==")") + ", " + tiles + "}",
         (dir / ("no" + odd) / "out.png").string(),
         "cannot write " + dir.string() + "/no" + shown + "/out.png: No such file or directory"},
    };
    for (const auto& c : cases) {
        fs::remove(mapFile);
        if (!c.text.empty()) {
            write(mapFile, c.text);
        }
        const Result r = run({mapFile, c.out}, dir);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err.substr(0, 11 + c.err.size()), "maprender: " + c.err);
        test::expectNoControlBytes(r.err);
    }
}

} // namespace
