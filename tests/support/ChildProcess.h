#pragma once

// A program of the build run as a child process, for the tests of a command's
// exit status and standard error, with limits on what the child may take.

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace test {

// Whether a child's address space may be capped: AddressSanitizer cannot run
// in a capped one, so the tests that cap it skip themselves in its builds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ADDRESS_SPACE_CAPS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ADDRESS_SPACE_CAPS = false;
#else
inline constexpr bool ADDRESS_SPACE_CAPS = true;
#endif
#else
inline constexpr bool ADDRESS_SPACE_CAPS = true;
#endif

// Where the child's standard output goes.
enum class ChildStdout {
    DISCARD, // /dev/null
    KEEP,    // a file beside errFile, read into ChildResult::out
    FULL,    // /dev/full: every write fails with ENOSPC
    CLOSED,  // no descriptor 1: every write fails with EBADF
    PIPE,    // a pipe, read to its end while the child runs, into ChildResult::out
};

struct ChildLimits {
    // Its address space, in bytes; 0 for none.
    rlim_t addressSpace = 0;
    // The size of a file it writes, in bytes; 0 for none. A write past it
    // raises SIGXFSZ, which ends the process unless the program ignores it
    // (the write then fails with EFBIG).
    rlim_t fileSize = 0;
    ChildStdout out = ChildStdout::DISCARD;
};

struct ChildResult {
    // The exit status, or -1 when the process did not exit (a signal ended it).
    int status = -1;
    // The signal that ended it, or 0.
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs program with args; standard output goes where limits.out says,
// standard error to errFile, read afterwards.
ChildResult runChild(const std::string& program, std::vector<std::string> args,
                     const std::filesystem::path& errFile, const ChildLimits& limits = {});

// The same, traced (ptrace), without limits: `signal` is sent to the program
// at its first write to a file it created exclusively (O_CREAT | O_EXCL), and
// arrives as that write returns. For a deterministic "signal mid-write".
ChildResult runChildSignalledWhileWriting(const std::string& program, std::vector<std::string> args,
                                          const std::filesystem::path& errFile, int signal);

} // namespace test
