/*
 * Runs the real tool as a child process in one folder and uses gtest assertions to check how it
 * treats the path it is given for output. Most checks first call expected, which has the tool
 * write a new plain file and reads that file back as the reference. Each check then runs the tool
 * on a special kind of path and compares the result with the reference. leftBeside treats any name
 * made of the output's name plus a dot as a leftover temporary file. Each check removes the files
 * it made, so the next check starts from the same folder.
 */
#include "tests/support/ToolOutputChecks.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FifoReader.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace test {

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next step reads it.
    std::ofstream(file, std::ios::binary) << text;
}

// Compared by size and equality: the texts are binary, and long.
void expectSame(const std::string& got, const std::string& expected, const std::string& what) {
    EXPECT_EQ(got.size(), expected.size()) << what;
    EXPECT_TRUE(got == expected) << what << " differs from the output written to a plain file";
}

} // namespace

ToolOutputChecks::ToolOutputChecks(std::string program, Arguments arguments, fs::path dir)
    : _program(std::move(program)), _arguments(std::move(arguments)), _dir(std::move(dir)) {}

std::string ToolOutputChecks::expected() const {
    const fs::path plain = _dir / "plain.out";
    // _arguments turns the output path into the tool's argument list; the child's stderr goes to a
    // file in the folder and comes back as r.err.
    const ChildResult r = runChild(_program, _arguments(plain.string()), _dir / "stderr");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string bytes = fileText(plain);
    EXPECT_FALSE(bytes.empty()) << "no output to compare with";
    // Removed so that later folder listings and leftBeside do not count it.
    fs::remove(plain);
    return bytes;
}

std::vector<std::string> ToolOutputChecks::leftBeside(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(_dir)) {
        const std::string other = entry.path().filename().string();
        // The dot is required: for planted.out this matches planted.out.tmp123, but not
        // planted.out itself or planted.outer.
        if (other.starts_with(name + ".")) {
            found.push_back(other);
        }
    }
    return found;
}

void ToolOutputChecks::expectLeftAsItWas(const fs::path& out) const {
    EXPECT_TRUE(fileText(out) == "the previous output") << "the file was replaced";
    EXPECT_EQ(leftBeside(out.filename().string()), std::vector<std::string>{})
        << "a temporary file is left behind";
    fs::remove(out);
}

void ToolOutputChecks::writesIntoAFifo() const {
    const std::string output = expected();
    const fs::path fifo = _dir / "fifo.out";
    // The reader is built on the FIFO's path before the tool runs, and finish, called after the
    // run, returns what it received.
    FifoReader reader(fifo);
    const ChildResult r = runChild(_program, _arguments(fifo.string()), _dir / "stderr");
    const std::string received = reader.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    expectSame(received, output, "what the FIFO received");
    // symlink_status looks at the path itself, so a regular file renamed over the FIFO fails here.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo))) << "the FIFO was replaced";
    fs::remove(fifo);
}

void ToolOutputChecks::writesThroughASymlink() const {
    const std::string output = expected();
    // link.out -> hop.out -> target.out, the links relative to the folder.
    const fs::path link = _dir / "link.out";
    const fs::path target = _dir / "target.out";
    write(target, "old");
    // The link targets are stored as relative text, so they resolve inside _dir whatever the
    // working directory is.
    fs::create_symlink("hop.out", link);
    fs::create_symlink("target.out", _dir / "hop.out");
    const ChildResult r = runChild(_program, _arguments(link.string()), _dir / "stderr");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
    // read_symlink returns the stored text, so a link rewritten to an absolute path, or straight
    // to target.out, also fails.
    EXPECT_EQ(fs::read_symlink(link), "hop.out");
    EXPECT_TRUE(fs::is_symlink(_dir / "hop.out"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    expectSame(fileText(target), output, "the link's target");
    EXPECT_EQ(leftBeside("target.out"), std::vector<std::string>{});
    for (const char* name : {"link.out", "hop.out", "target.out"}) {
        fs::remove(_dir / name);
    }
}

void ToolOutputChecks::neverFollowsASymlinkAtTheOldTemporaryName() const {
    const std::string output = expected();
    const fs::path victim = _dir / "victim.txt";
    const fs::path out = _dir / "planted.out";
    write(victim, "the victim's own text");
    // The shell plants the link with its own process ID, which the tool
    // keeps across exec.
    std::vector<std::string> args{"-c",
                                  "victim=$1 out=$2; shift 2; "
                                  "ln -s \"$victim\" \"$out.tmp$$\" || exit 99; exec \"$@\"",
                                  "sh",
                                  victim.string(),
                                  out.string(),
                                  _program};
    // sh -c takes "sh" as $0 and the two paths as $1 and $2; after shift 2, "$@" is the program
    // and its arguments. exec runs them in the shell's own process, so $$ is the tool's process
    // ID. A failed ln exits with 99 instead of running the tool.
    for (std::string& a : _arguments(out.string())) {
        args.push_back(std::move(a));
    }
    const ChildResult r = runChild("/bin/sh", args, _dir / "stderr");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fileText(victim) == "the victim's own text") << "the planted link was followed";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
    expectSame(fileText(out), output, "the output file");
    // The planted link is somebody else's: left where it was.
    const std::vector<std::string> planted = leftBeside("planted.out");
    // Exactly one name may sit beside the output: the planted link, still a link. ASSERT stops the
    // check before planted[0] is read from an empty list.
    ASSERT_EQ(planted.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(_dir / planted[0]));
    for (const fs::path& file : {victim, out, _dir / planted[0]}) {
        fs::remove(file);
    }
}

void ToolOutputChecks::leavesTheFileAsItWasWhenSignalledMidWrite() const {
    const fs::path out = _dir / "signalled.out";
    write(out, "the previous output");
    const ChildResult r =
        runChildSignalledWhileWriting(_program, _arguments(out.string()), _dir / "stderr", SIGTERM);
    // The child must have ended by SIGTERM, not exited on its own; if not, the failure prints its
    // status and stderr.
    EXPECT_EQ(r.signal, SIGTERM) << "status " << r.status << ": " << r.err;
    expectLeftAsItWas(out);
}

void ToolOutputChecks::writesIntoWhatDescriptorLinksStandFor() const {
    const std::string output = expected();
    // Both limits are 0, meaning no cap, and the child's stdout is a pipe whose contents come back
    // as r.out.
    ChildResult r =
        runChild(_program, _arguments("/dev/stdout"), _dir / "stderr", {0, 0, ChildStdout::PIPE});
    EXPECT_EQ(r.status, 0) << r.err;
    expectSame(r.out, output, "what the pipe from /dev/stdout received");

    const fs::path log = _dir / "log.txt";
    write(log, "earlier lines\n");
    // The shell opens the log for appending as the tool's stdout and then execs the tool, so
    // /dev/stdout stands for an append-mode descriptor.
    std::vector<std::string> args{"-c", "log=$1; shift; exec \"$@\" >> \"$log\"", "sh",
                                  log.string(), _program};
    for (std::string& a : _arguments("/dev/stdout")) {
        args.push_back(std::move(a));
    }
    r = runChild("/bin/sh", args, _dir / "stderr");
    EXPECT_EQ(r.status, 0) << r.err;
    // The earlier line must survive: a log that was truncated or replaced would lose it.
    expectSame(fileText(log), "earlier lines\n" + output, "the log /dev/stdout appends to");
    fs::remove(log);

    // Left open for the tool, which inherits it, on a file deleted since.
    const fs::path gone = _dir / "deleted.out";
    const int fd = open(gone.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // From here on the file lives only through fd, so /proc/self/fd/N names a file that has no
    // name in the folder.
    fs::remove(gone);
    r = runChild(_program, _arguments("/proc/self/fd/" + std::to_string(fd)), _dir / "stderr");
    EXPECT_EQ(r.status, 0) << r.err;
    // One byte more than the output is requested, so extra output shows up as a size mismatch; a
    // failed pread (n below 0) leaves held empty.
    std::string held(output.size() + 1, '\0');
    const ssize_t n = pread(fd, held.data(), held.size(), 0);
    close(fd);
    held.resize(n > 0 ? static_cast<size_t>(n) : 0);
    expectSame(held, output, "the deleted file");
    for (const auto& entry : fs::directory_iterator(_dir)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("deleted.out"))
            << "made beside the deleted file: " << entry.path();
    }
}

void ToolOutputChecks::keepsTheOwnerOfAFileItReplaces() const {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may replace another user's file";
    }
    const std::string output = expected();
    const fs::path out = _dir / "owned.out";
    write(out, "the user's old output");
    // Changing the owner and group to other ids needs root, hence the skip above; mode 0640 is set
    // so a copied mode can be told apart from a new file's default.
    ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    const ChildResult r = runChild(_program, _arguments(out.string()), _dir / "stderr");
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << "the owner";
    EXPECT_EQ(st.st_gid, 65534u) << "the group";
    // Only the permission bits are compared; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the mode";
    expectSame(fileText(out), output, "the replaced file");
    fs::remove(out);
}

void ToolOutputChecks::failsAsAnyWriteDoesPastAFileSizeLimit() const {
    const std::string output = expected();
    ASSERT_GT(output.size(), 256u) << "an output too short to be cut by the limit alone";
    const fs::path out = _dir / "limited.out";
    write(out, "the previous output");
    const ChildResult r = runChild(_program, _arguments(out.string()), _dir / "stderr",
                                   {0, static_cast<rlim_t>(output.size() - 1)});
    // A nonzero signal here means the tool was killed, for instance by SIGXFSZ, instead of
    // reporting the failure; strsignal names which signal.
    EXPECT_EQ(r.signal, 0) << strsignal(r.signal);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.ends_with("cannot write " + out.string() + ": File too large\n")) << r.err;
    expectLeftAsItWas(out);
}

void ToolOutputChecks::writesANameAsLongAsTheFolderTakes() const {
    const std::string output = expected();
    const std::set<std::string> before = fileNames(_dir);
    // With nameMax 255, the names are 255 and 250 'n's; at 255, no name beside the output can be
    // any longer than the output's own name.
    const auto nameMax = static_cast<size_t>(pathconf(_dir.c_str(), _PC_NAME_MAX));
    for (const size_t length : {nameMax, nameMax - 5}) {
        const fs::path out = _dir / std::string(length, 'n');
        for (const char* state : {"new", "replaced"}) {
            // On the first pass the file does not exist yet, so it is made new; the second pass
            // writes "old" into it, so the tool must replace an existing file.
            if (fs::exists(out)) {
                write(out, "old");
            }
            const ChildResult r = runChild(_program, _arguments(out.string()), _dir / "stderr");
            EXPECT_EQ(r.status, 0) << length << " bytes, " << state << ": " << r.err;
            expectSame(fileText(out), output, std::to_string(length) + " bytes, " + state);
        }
        // The folder must end with exactly its earlier names plus this one, so a leftover
        // temporary file of any name fails.
        std::set<std::string> expected = before;
        expected.insert(out.filename().string());
        EXPECT_EQ(fileNames(_dir), expected) << length << " bytes";
        fs::remove(out);
    }
}

} // namespace test
