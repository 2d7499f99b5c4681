#include "tests/support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

ChildResult runChild(const std::string& program, std::vector<std::string> args,
                     const std::filesystem::path& errFile, const ChildLimits& limits) {
    const std::string errPath = errFile.string();
    const std::filesystem::path outFile = errFile.string() + ".out";
    const std::string outPath = limits.out == ChildStdout::KEEP   ? outFile.string()
                                : limits.out == ChildStdout::FULL ? "/dev/full"
                                                                  : "/dev/null";
    std::string path = program;
    std::vector<char*> argv{path.data()};
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        if (limits.addressSpace != 0) {
            const rlimit limit{limits.addressSpace, limits.addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (limits.fileSize != 0) {
            const rlimit limit{limits.fileSize, limits.fileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN); // kept across exec
        }
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        if (limits.out == ChildStdout::CLOSED) {
            close(1);
        } else {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, 1) < 0) {
                _exit(127);
            }
        }
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    ChildResult r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        r.status = WEXITSTATUS(status);
    }
    std::ifstream in(errFile, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    if (limits.out == ChildStdout::KEEP) {
        std::ifstream kept(outFile, std::ios::binary);
        r.out.assign(std::istreambuf_iterator<char>(kept), {});
    }
    return r;
}

} // namespace test
