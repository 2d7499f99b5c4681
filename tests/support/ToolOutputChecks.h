#pragma once

// ToolOutputChecks: how a command-line tool must treat the file named as its
// output, checked on the real executable. Each check runs the tool once or
// twice in the given folder and adds a test failure where it falls short:
// - a FIFO (with a reader) receives the output and stays a FIFO;
// - a symlink stays a symlink, and its target holds the output;
// - a symlink planted at the temporary name an earlier writer used (OUT.tmp
//   and the process ID) is never followed: its victim stays as it was;
// - a SIGTERM while the tool writes leaves the file as it was, and no
//   temporary file beside it;
// - a link of /proc's descriptors gets the output into what it stands for:
//   /dev/stdout a pipe or a log open for appending, /proc/self/fd/N a
//   deleted file, with nothing made beside them;
// - a file that root replaces keeps its owner, group and mode (skipped
//   when not run by root);
// - a write past a limit on the size of files (with SIGXFSZ at its default
//   action) fails as any write does: status 1 and "File too large", the
//   file as it was, no temporary file. The output must be longer than the
//   message, which the same limit holds to;
// - a name as long as the folder takes, and one 5 bytes shorter, is written
//   new and replaced, and nothing is left beside it.
// What the output should be is what the tool writes to a new plain file.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

class ToolOutputChecks {
public:
    // The tool's arguments that make it write to `out`.
    using Arguments = std::function<std::vector<std::string>(const std::string& out)>;

    ToolOutputChecks(std::string program, Arguments arguments, std::filesystem::path dir);

    void writesIntoAFifo() const;
    void writesThroughASymlink() const;
    void neverFollowsASymlinkAtTheOldTemporaryName() const;
    void leavesTheFileAsItWasWhenSignalledMidWrite() const;
    void writesIntoWhatDescriptorLinksStandFor() const;
    void keepsTheOwnerOfAFileItReplaces() const;
    void failsAsAnyWriteDoesPastAFileSizeLimit() const;
    void writesANameAsLongAsTheFolderTakes() const;

private:
    std::string expected() const;
    // Names in the folder that start with `name` and a dot: temporary files.
    std::vector<std::string> leftBeside(const std::string& name) const;
    // `out`, written with "the previous output" before a failed run, still
    // holds it and has no temporary file beside it; then it is removed.
    void expectLeftAsItWas(const std::filesystem::path& out) const;

    std::string _program;
    Arguments _arguments;
    std::filesystem::path _dir;
};

} // namespace test
