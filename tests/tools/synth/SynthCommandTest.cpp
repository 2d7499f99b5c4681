// The synth command itself: the file it writes, what it prints and the
// status it ends with.

#include "tests/support/ChildProcess.h"
#include "tests/support/ControlBytes.h"
#include "tests/support/FileText.h"
#include "tests/support/PackFixture.h"
#include "tests/support/ToolOutputChecks.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string RECIPE = R"({"rate": 8000, "bits": 8, "duration": 0.25,
                               "layers": [{"wave": "square", "freq": 440}]})";

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class SynthCommand : public ::testing::Test {
protected:
    test::ChildResult synth(std::vector<std::string> args, test::ChildLimits limits = {}) const {
        return test::runChild(SYNTH_PATH, std::move(args), dir / "stderr", limits);
    }
    // The files of the folder beside the recipes, the sounds and standard error.
    std::vector<std::string> strays() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (!name.ends_with(".json") && !name.ends_with(".wav") && name != "stderr") {
                found.push_back(name);
            }
        }
        return found;
    }

    // A scratch folder of its own, removed afterwards.
    test::pack::PackFixture scratch;
    const fs::path dir = scratch.dir();
};

TEST_F(SynthCommand, WritesTheRecipesSoundBesideIt) {
    write(dir / "beep.json", RECIPE);
    const test::ChildResult r = synth({(dir / "beep.json").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<uint8_t> wav = tools::synth::renderWav(tools::synth::parseRecipe(RECIPE));
    EXPECT_EQ(test::fileText(dir / "beep.wav"), std::string(wav.begin(), wav.end()));
    EXPECT_EQ(strays(), std::vector<std::string>{});
}

// The sound goes to a temporary file beside it, renamed into place: a write
// that fails (here past the size a file may grow to) leaves the previous
// sound as it was and no temporary file, and says so with status 1.
TEST_F(SynthCommand, AFailedWriteLeavesThePreviousSoundIntact) {
    write(dir / "beep.json", RECIPE);
    const std::string previous(3000, 'p');
    write(dir / "beep.wav", previous);
    const test::ChildResult r = synth({(dir / "beep.json").string()}, {0, 1000});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "synth: " + (dir / "beep.json").string() + ": cannot write " +
                         (dir / "beep.wav").string() + ": File too large\n");
    EXPECT_TRUE(test::fileText(dir / "beep.wav") == previous)
        << "the previous sound was overwritten";
    EXPECT_EQ(strays(), std::vector<std::string>{});
}

// A recipe is read to 1 MiB and no further: a larger file is refused from
// its size, /dev/zero once 1 MiB is read, each with the file named.
TEST_F(SynthCommand, ARecipeIsReadWithinItsLimit) {
    write(dir / "big.json", "{");
    fs::resize_file(dir / "big.json", (1 << 20) + 1);
    // Where the address space can be capped, a regression cannot take the machine's.
    const test::ChildLimits capped{test::ADDRESS_SPACE_CAPS ? rlim_t{256} << 20 : 0};
    for (const fs::path& recipe : {dir / "big.json", fs::path("/dev/zero")}) {
        const test::ChildResult r = synth({recipe.string(), (dir / "out.wav").string()}, capped);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "synth: " + recipe.string() +
                             ": more than the 1048576 bytes a recipe may hold\n");
    }
    EXPECT_FALSE(fs::exists(dir / "out.wav"));
}

// A recipe is never written over by its sound, named as it is or through a link.
TEST_F(SynthCommand, AnOutThatIsTheRecipeIsRefusedAndTheRecipeStays) {
    const fs::path recipe = dir / "beep.json";
    write(recipe, RECIPE);
    fs::create_symlink("beep.json", dir / "link.json");
    for (const fs::path& out : {recipe, dir / "link.json"}) {
        const test::ChildResult r = synth({recipe.string(), out.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "synth: " + recipe.string() + ": cannot write " + out.string() +
                             ": it is the same file as the input " + recipe.string() + "\n");
        EXPECT_EQ(test::fileText(recipe), RECIPE);
    }
    EXPECT_EQ(test::fileNames(dir), (std::set<std::string>{"beep.json", "link.json", "stderr"}));
}

// An empty OUT names no file, and a recipe that is not a regular file (a
// pipe, /dev/stdin) none to put the sound beside: each is a usage error,
// and nothing is written.
TEST_F(SynthCommand, AnOutItCannotNameIsAUsageError) {
    write(dir / "beep.json", RECIPE);
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{(dir / "beep.json").string(), ""}, "usage: synth RECIPE.json [OUT.wav]\n"},
        {{(dir / "pipe.json").string()},
         "synth: " + (dir / "pipe.json").string() +
             " is not a regular file: OUT.wav must be given\nusage: synth RECIPE.json "
             "[OUT.wav]\n"},
        {{"/dev/stdin"},
         "synth: /dev/stdin is not a regular file: OUT.wav must be given\n"
         "usage: synth RECIPE.json [OUT.wav]\n"},
    };
    for (const auto& c : cases) {
        // Standard input from /dev/null, whatever the test's own is.
        std::vector<std::string> args{"-c", "exec \"$0\" \"$@\" </dev/null", SYNTH_PATH};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::ChildResult r = test::runChild("/bin/sh", args, dir / "stderr");
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_FALSE(fs::exists("/dev/stdin.wav"));
    EXPECT_EQ(test::fileNames(dir), (std::set<std::string>{"beep.json", "pipe.json", "stderr"}));
}

// Past the memory the process may have, the message names the recipe. A
// sound of 10 s at 96 kHz takes 10 MB to render; one of 0.1 s at 8 kHz
// renders within the same cap.
TEST_F(SynthCommand, RunningOutOfMemoryEndsWith1AndNamesTheRecipe) {
    if (!test::ADDRESS_SPACE_CAPS) {
        GTEST_SKIP() << "AddressSanitizer cannot run in a capped address space";
    }
    write(dir / "long.json", R"({"rate": 96000, "bits": 16, "duration": 10,
                                 "layers": [{"wave": "square", "freq": 440}]})");
    write(dir / "short.json", R"({"rate": 8000, "bits": 8, "duration": 0.1,
                                  "layers": [{"wave": "square", "freq": 440}]})");
    const test::ChildLimits capped{rlim_t{10} << 20};
    test::ChildResult r = synth({(dir / "short.json").string()}, capped);
    EXPECT_EQ(r.status, 0) << r.err;
    r = synth({(dir / "long.json").string()}, capped);
    EXPECT_EQ(r.status, 1) << "not std::terminate";
    EXPECT_EQ(r.err, "synth: " + (dir / "long.json").string() + ": out of memory\n");
    EXPECT_FALSE(fs::exists(dir / "long.wav"));
}

class SynthOutput : public SynthCommand {
protected:
    SynthOutput() { write(dir / "beep.json", RECIPE); }

    const test::ToolOutputChecks checks{
        SYNTH_PATH,
        [this](const std::string& out) {
            return std::vector<std::string>{(dir / "beep.json").string(), out};
        },
        dir};
};

TEST_F(SynthOutput, AFifoReceivesTheSoundAndStaysAFifo) {
    checks.writesIntoAFifo();
}

TEST_F(SynthOutput, ASymlinkStaysASymlinkAndItsTargetHoldsTheSound) {
    checks.writesThroughASymlink();
}

TEST_F(SynthOutput, ASymlinkPlantedAtTheOldTemporaryNameIsNeverFollowed) {
    checks.neverFollowsASymlinkAtTheOldTemporaryName();
}

TEST_F(SynthOutput, ASigtermMidWriteLeavesThePreviousSoundAndNoTemporaryFile) {
    checks.leavesTheFileAsItWasWhenSignalledMidWrite();
}

TEST_F(SynthOutput, DescriptorLinksGetTheSoundInWhatTheyStandFor) {
    checks.writesIntoWhatDescriptorLinksStandFor();
}

TEST_F(SynthOutput, AnOldFileReplacedByRootKeepsItsOwner) {
    checks.keepsTheOwnerOfAFileItReplaces();
}

TEST_F(SynthOutput, AFileSizeLimitIsAFailedWrite) {
    checks.failsAsAnyWriteDoesPastAFileSizeLimit();
}

TEST_F(SynthOutput, ANameAsLongAsTheFolderTakesIsWritten) {
    checks.writesANameAsLongAsTheFolderTakes();
}

// The recipe's path and what an error quotes of the recipe reach the
// terminal with their control characters escaped.
TEST_F(SynthCommand, MessagesEscapeWhatComesFromOutside) {
    const fs::path recipe = dir / "beep\x1b]0;owned\x07.json";
    write(recipe, R"({"rate": 8000, "bits": 8, "duration": 0.25, "vol\u001bume": 1,
                      "layers": [{"wave": "square", "freq": 440}]})");
    const test::ChildResult r = synth({recipe.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "synth: " + dir.string() +
                         "/beep\\x1b]0;owned\\x07.json: vol\\x1bume: unknown field\n");
}

// A field given twice is refused with the recipe named, as the manifest
// refuses a key given twice, and no sound is written.
TEST_F(SynthCommand, AFieldGivenTwiceIsRefused) {
    write(dir / "beep.json", R"({"rate": 8000, "bits": 8, "duration": 0.25,
        "layers": [{"wave": "square", "freq": 440, "freq": 880}]})");
    const test::ChildResult r = synth({(dir / "beep.json").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "synth: " + (dir / "beep.json").string() + ": layers[0].freq: is given twice\n");
    EXPECT_FALSE(fs::exists(dir / "beep.wav"));
}

// The paths of the command line, a recipe that is not there and a sound that
// cannot be written, are shown escaped too.
TEST_F(SynthCommand, MessagesEscapeThePathsOfTheCommandLine) {
    const std::string& odd = test::CONTROL_BYTES;
    const std::string& shown = test::CONTROL_BYTES_SHOWN;
    write(dir / "beep.json", RECIPE);
    const struct {
        std::vector<std::string> args;
        std::string err; // its start
    } cases[] = {
        {{(dir / ("gone" + odd + ".json")).string()},
         "synth: cannot read " + dir.string() + "/gone" + shown +
             ".json: No such file or directory\n"},
        {{(dir / "beep.json").string(), (dir / ("no" + odd) / "beep.wav").string()},
         "synth: " + dir.string() + "/beep.json: cannot write " + dir.string() + "/no" + shown +
             "/beep.wav"},
    };
    for (const auto& c : cases) {
        const test::ChildResult r = synth(c.args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        test::expectNoControlBytes(r.err);
    }
}

} // namespace
