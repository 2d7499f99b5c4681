#include "morv/tools/AtomicFile.h"

#include "morv/Error.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FifoReader.h"
#include "tests/support/FileText.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using morv::tools::AtomicFile;
using test::errorOf;

const std::vector<uint8_t> BYTES{'n', 'e', 'w', 0, 0xFF};

mode_t modeOf(const fs::path& file) {
    struct stat st {};
    stat(file.c_str(), &st);
    return st.st_mode & 0777;
}

class AtomicFileTest : public ::testing::Test {
protected:
    test::pack::PackFixture scratch;
};

// A new file gets a new file's mode; a replaced one keeps its own. Nothing
// but the file is left in the folder.
TEST_F(AtomicFileTest, WritesANewFileOrReplacesARegularOneKeepingItsMode) {
    const mode_t umaskWas = umask(027);
    const fs::path out = scratch.path("out.rom");
    AtomicFile::write(out, BYTES);
    EXPECT_EQ(test::fileText(out), std::string("new\0\xFF", 5));
    EXPECT_EQ(modeOf(out), 0640u);

    fs::permissions(out, fs::perms(0604));
    AtomicFile::write(out, std::vector<uint8_t>{'2'});
    EXPECT_EQ(test::fileText(out), "2");
    EXPECT_EQ(modeOf(out), 0604u);
    EXPECT_EQ(test::fileNames(scratch.dir()), std::set<std::string>{"out.rom"});
    umask(umaskWas);
}

// Run by root over a user's file, the file stays the user's: its owner,
// group and mode are the old file's.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may replace another user's file";
    }
    const fs::path out = scratch.path("out.rom");
    scratch.writeText("out.rom", "old");
    ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    AtomicFile::write(out, BYTES);
    struct stat st {};
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(test::fileText(out), std::string("new\0\xFF", 5));
}

// Through a chain of links, relative and absolute, to the last one's
// target, which need not exist yet; every link stays as it was.
TEST_F(AtomicFileTest, ASymlinkStaysAndItsFinalTargetIsWritten) {
    fs::create_directories(scratch.path("sub"));
    fs::create_symlink("sub/hop", scratch.path("link"));
    fs::create_symlink(scratch.path("sub/target"), scratch.path("sub/hop"));
    scratch.writeText("sub/target", "old");
    AtomicFile::write(scratch.path("link"), BYTES);
    EXPECT_EQ(fs::read_symlink(scratch.path("link")), "sub/hop");
    EXPECT_EQ(fs::read_symlink(scratch.path("sub/hop")), scratch.path("sub/target"));
    EXPECT_EQ(test::fileText(scratch.path("sub/target")), std::string("new\0\xFF", 5));

    fs::create_symlink("dangling-target", scratch.path("dangling"));
    AtomicFile::write(scratch.path("dangling"), BYTES);
    EXPECT_TRUE(fs::is_symlink(scratch.path("dangling")));
    EXPECT_EQ(test::fileText(scratch.path("dangling-target")), std::string("new\0\xFF", 5));
    EXPECT_EQ(test::fileNames(scratch.dir()),
              (std::set<std::string>{"dangling", "dangling-target", "link", "sub"}));
}

TEST_F(AtomicFileTest, AFifoIsWrittenInPlace) {
    const fs::path fifo = scratch.path("fifo");
    test::FifoReader reader(fifo);
    AtomicFile::write(fifo, BYTES);
    EXPECT_EQ(reader.finish(), std::string("new\0\xFF", 5));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(test::fileNames(scratch.dir()), std::set<std::string>{"fifo"});
}

// A link of /proc is written as a shell's ">" writes it. This process's own
// descriptor is written itself, at its offset and in its mode, however it is
// named: a file open for appending keeps what it held, a deleted file, a
// pipe and a socket get the bytes. Another process's is opened through the link, a regular
// file appended to, not written over from its start. Nothing is made beside.
TEST_F(AtomicFileTest, ADescriptorLinkIsWrittenIntoWhatItStandsFor) {
    const std::string bytes("new\0\xFF", 5);
    const auto fdName = [](const std::string& folder, int fd) {
        return folder + "/" + std::to_string(fd);
    };
    scratch.writeText("log.txt", "earlier\n");
    const int log = open(scratch.path("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(log, 0);
    std::string expected = "earlier\n";
    for (const std::string& folder :
         {std::string("/proc/self/fd"), std::string("/dev/fd"),
          "/proc/" + std::to_string(getpid()) + "/fd", std::string("/proc/thread-self/fd")}) {
        AtomicFile::write(fdName(folder, log), BYTES);
        expected += bytes;
        EXPECT_EQ(test::fileText(scratch.path("log.txt")), expected) << folder;
    }
    close(log);

    const int deleted =
        open(scratch.path("deleted.rom").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(deleted, 0);
    fs::remove(scratch.path("deleted.rom"));
    AtomicFile::write(fdName("/dev/fd", deleted), BYTES);
    std::string held(16, '\0');
    held.resize(static_cast<size_t>(std::max<ssize_t>(0, pread(deleted, held.data(), 16, 0))));
    EXPECT_EQ(held, bytes);
    close(deleted);

    // A socket cannot be opened through its link: only written.
    int ends[2];
    for (const bool socket : {false, true}) {
        ASSERT_EQ(socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends)
                         : pipe2(ends, O_CLOEXEC),
                  0);
        AtomicFile::write(fdName("/dev/fd", ends[1]), BYTES);
        close(ends[1]);
        std::string received(16, '\0');
        received.resize(
            static_cast<size_t>(std::max<ssize_t>(0, read(ends[0], received.data(), 16))));
        EXPECT_EQ(received, bytes) << (socket ? "socket" : "pipe");
        close(ends[0]);
    }

    // A child holds the file open, at its start, until its pipe is closed.
    scratch.writeText("other.txt", "earlier\n");
    const int other = open(scratch.path("other.txt").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[1]);
        char byte;
        _exit(read(ends[0], &byte, 1) == 0 ? 0 : 1);
    }
    close(ends[0]);
    close(other);
    AtomicFile::write(fdName("/proc/" + std::to_string(child) + "/fd", other), BYTES);
    close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(test::fileText(scratch.path("other.txt")), "earlier\n" + bytes);
    EXPECT_EQ(test::fileNames(scratch.dir()), (std::set<std::string>{"log.txt", "other.txt"}));
}

// A descriptor that is not open, or open only for reading, is an error.
TEST_F(AtomicFileTest, ADescriptorLinkItCannotWriteIsAnError) {
    const int readOnly = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    const int closed = dup(readOnly);
    close(closed);
    const std::string unused = "/dev/fd/" + std::to_string(closed);
    const struct {
        std::string file;
        std::string error;
    } cases[] = {
        {"/dev/fd/" + std::to_string(readOnly),
         "cannot write /dev/fd/" + std::to_string(readOnly) + ": Bad file descriptor"},
        {unused, "cannot write " + unused + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { AtomicFile::write(c.file, BYTES); }), c.error);
    }
    close(readOnly);
}

// A writer's failure is its own error; the file stays as it was, and no
// temporary file is left.
TEST_F(AtomicFileTest, AFailedWriteLeavesTheFileAsItWas) {
    scratch.writeText("out.rom", "old");
    EXPECT_EQ(errorOf([&] {
                  AtomicFile::write(scratch.path("out.rom"), [](std::FILE* stream) {
                      std::fputs("half of it", stream);
                      throw morv::Error("the writer failed");
                  });
              }),
              "the writer failed");
    EXPECT_EQ(test::fileText(scratch.path("out.rom")), "old");
    EXPECT_EQ(test::fileNames(scratch.dir()), std::set<std::string>{"out.rom"});
}

// Past a limit on the size of files, the write fails with the system's
// reason instead of SIGXFSZ ending the process, which keeps the signal's
// action it had. In a child, which the limit binds.
TEST_F(AtomicFileTest, AWritePastAFileSizeLimitFailsAndLeavesTheFileAsItWas) {
    scratch.writeText("out.rom", "old");
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{2, 2};
        signal(SIGXFSZ, SIG_DFL);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(3);
        }
        const std::string error =
            errorOf([&] { AtomicFile::write(scratch.path("out.rom"), BYTES); });
        struct sigaction after {};
        sigaction(SIGXFSZ, nullptr, &after);
        if (error != "cannot write " + scratch.path("out.rom").string() + ": File too large") {
            _exit(1);
        }
        _exit(after.sa_handler == SIG_DFL ? 0 : 2);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by " << strsignal(WTERMSIG(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another error, 2: SIGXFSZ's action not restored";
    EXPECT_EQ(test::fileText(scratch.path("out.rom")), "old");
    EXPECT_EQ(test::fileNames(scratch.dir()), std::set<std::string>{"out.rom"});
}

TEST_F(AtomicFileTest, ErrorsNameTheFileAsGiven) {
    fs::create_directories(scratch.path("folder"));
    fs::create_symlink("loop", scratch.path("loop"));
    const std::string dir = scratch.dir().string();
    const struct {
        fs::path file;
        std::string error;
    } cases[] = {
        {scratch.path("folder"), "cannot write " + dir + "/folder: Is a directory"},
        {scratch.path("none/out\x1b.rom"),
         "cannot write " + dir + "/none/out\\x1b.rom: No such file or directory"},
        {scratch.path("loop"), "cannot write " + dir + "/loop: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { AtomicFile::write(c.file, BYTES); }), c.error);
    }
    EXPECT_EQ(test::fileNames(scratch.dir()), (std::set<std::string>{"folder", "loop"}));
}

// An OUT that is one of the inputs, under its own name or through a link,
// is refused before anything is opened: the input stays as it was. A new
// OUT, or another file, is none of them.
TEST_F(AtomicFileTest, AnInputIsNeverWrittenOver) {
    scratch.writeText("in.json", "the input");
    fs::create_symlink("in.json", scratch.path("link.json"));
    fs::create_hard_link(scratch.path("in.json"), scratch.path("hard.json"));
    const std::vector<fs::path> inputs{scratch.path("other.png"), scratch.path("in.json")};
    const std::string in = scratch.path("in.json").string();
    for (const char* out : {"in.json", "link.json", "hard.json"}) {
        EXPECT_EQ(errorOf([&] { AtomicFile::write(scratch.path(out), BYTES, inputs); }),
                  "cannot write " + scratch.path(out).string() +
                      ": it is the same file as the input " + in);
        EXPECT_EQ(test::fileText(scratch.path("in.json")), "the input") << out;
    }
    EXPECT_EQ(test::fileNames(scratch.dir()),
              (std::set<std::string>{"hard.json", "in.json", "link.json"}));

    AtomicFile::write(scratch.path("new.rom"), BYTES, inputs);
    scratch.writeText("old.rom", "old");
    AtomicFile::write(scratch.path("old.rom"), BYTES, inputs);
    for (const char* out : {"new.rom", "old.rom"}) {
        EXPECT_EQ(test::fileText(scratch.path(out)), std::string("new\0\xFF", 5)) << out;
    }
}

// The names come from the source it is given: a symlink planted at the one
// it tries first is passed over, never followed.
TEST_F(AtomicFileTest, ASymlinkAtTheTemporaryNameIsNeverFollowed) {
    scratch.writeText("victim.txt", "the victim's own text");
    fs::create_symlink(scratch.path("victim.txt"), scratch.path("out.rom.tmp-planted"));
    std::vector<std::string> tried;
    const auto names = [&tried] {
        tried.push_back(tried.empty() ? "planted" : "fresh");
        return tried.back();
    };
    AtomicFile::write(
        scratch.path("out.rom"), [](std::FILE* stream) { std::fputs("new", stream); }, names);
    EXPECT_EQ(tried, (std::vector<std::string>{"planted", "fresh"}));
    EXPECT_EQ(test::fileText(scratch.path("out.rom")), "new");
    EXPECT_EQ(test::fileText(scratch.path("victim.txt")), "the victim's own text");
    EXPECT_TRUE(fs::is_symlink(scratch.path("out.rom.tmp-planted")));
}

} // namespace
