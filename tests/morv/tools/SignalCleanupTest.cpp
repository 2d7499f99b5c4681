// What a signal does to a tool with a temporary file pending, in a child
// process that raises it itself: at a known point, with the file open.

#include "morv/tools/SignalCleanup.h"

#include "morv/tools/TemporaryFile.h"
#include "tests/support/FileText.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using morv::tools::TemporaryFile;

class SignalCleanupTest : public ::testing::Test {
protected:
    // Forks a child that opens a temporary file beside out.rom, runs
    // `before` and raises `signal` while the file is pending; if it lives
    // on, it commits the file and exits with 0. The wait status.
    int childRaising(
        int signal, void (*before)() = [] {}) const {
        const pid_t pid = fork();
        if (pid == 0) {
            before();
            {
                TemporaryFile file(scratch.path("out.rom"), std::nullopt, TemporaryFile::randomName,
                                   "out.rom");
                const int fd = file.takeDescriptor();
                if (write(fd, "new", 3) != 3) {
                    _exit(3);
                }
                close(fd);
                raise(signal);
                file.commit();
            }
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    std::string out() const { return test::fileText(scratch.path("out.rom")); }

    test::pack::PackFixture scratch;
};

// The file is removed, and the process still ends by the signal.
TEST_F(SignalCleanupTest, EachSignalRemovesThePendingFileAndStillEndsTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        scratch.writeText("out.rom", "old");
        const int status = childRaising(signal);
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(test::fileNames(scratch.dir()), std::set<std::string>{"out.rom"})
            << strsignal(signal);
        EXPECT_EQ(out(), "old");
    }
}

// nohup's SIGHUP stays ignored: the write goes on to its end.
TEST_F(SignalCleanupTest, ASignalTheProcessIgnoresStaysIgnored) {
    scratch.writeText("out.rom", "old");
    const int status = childRaising(SIGHUP, [] { signal(SIGHUP, SIG_IGN); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out(), "new");
    EXPECT_EQ(test::fileNames(scratch.dir()), std::set<std::string>{"out.rom"});
}

// Once the file is renamed into place, or removed, a signal finds nothing
// of the tool's to remove, and its handlers are gone.
TEST_F(SignalCleanupTest, TheHandlersGoWithTheFile) {
    {
        TemporaryFile file(scratch.path("out.rom"), std::nullopt, TemporaryFile::randomName,
                           "out.rom");
        struct sigaction held {};
        sigaction(SIGTERM, nullptr, &held);
        EXPECT_NE(held.sa_handler, SIG_DFL);
    }
    for (const int signal : morv::tools::SignalCleanup::SIGNALS) {
        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_DFL) << strsignal(signal);
    }
}

} // namespace
