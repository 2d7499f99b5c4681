/*
 * Runs a built program as a child process, sending its standard error to a file and its standard
 * output wherever ChildLimits says, then collects its exit status or signal and both streams.
 * Launch prepares argv, the paths and any pipe before fork, so the child only sets limits and
 * descriptors before execv. In the parent, runChild drains the pipe, waits, and reads the results
 * back through result(). runChildSignalledWhileWriting traces the child with ptrace instead,
 * stepping it one system call at a time so it can send a signal during the first write to a
 * descriptor from an exclusive create.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// The child's side of a run: its limits and streams, then the program.
// Everything is prepared before the fork, since the child may make only
// async-signal-safe calls until exec.
class Launch {
public:
    // _outPath is built from _outFile, which works because _outFile is declared first. KEEP gets
    // errFile plus ".out", FULL gets /dev/full, and every other mode gets /dev/null.
    Launch(const std::string& program, std::vector<std::string> args,
           const std::filesystem::path& errFile, const ChildLimits& limits)
        : _program(program), _args(std::move(args)), _errPath(errFile.string()),
          _outFile(errFile.string() + ".out"),
          _outPath(limits.out == ChildStdout::KEEP   ? _outFile.string()
                   : limits.out == ChildStdout::FULL ? "/dev/full"
                                                     : "/dev/null"),
          _limits(limits) {
        // argv points into _program and _args, which live as long as this object; the final null
        // ends the list as execv needs.
        _argv.push_back(_program.data());
        for (std::string& a : _args) {
            _argv.push_back(a.data());
        }
        _argv.push_back(nullptr);
        // O_CLOEXEC keeps both pipe ends out of the program except the copy on descriptor 1. A
        // failed pipe2 leaves both ends at -1, which exec turns into status 127.
        if (limits.out == ChildStdout::PIPE && pipe2(_pipe, O_CLOEXEC) != 0) {
            _pipe[0] = _pipe[1] = -1;
        }
    }
    // Closes whichever pipe ends drain has not already closed.
    ~Launch() {
        for (const int fd : _pipe) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Runs in the child after fork and never returns. Each failed step exits with 127, as a failed
    // exec does, and _exit skips the parent's atexit handlers and stream flushes.
    [[noreturn]] void exec(bool traced) {
        // Being traced makes the coming exec stop the child, so the tracer starts stepping from
        // there.
        if (traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(127);
        }
        // The cap is both the soft and the hard limit, so the program cannot raise it; a failed
        // setrlimit is ignored.
        if (_limits.addressSpace != 0) {
            const rlimit limit{_limits.addressSpace, _limits.addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (_limits.fileSize != 0) {
            const rlimit limit{_limits.fileSize, _limits.fileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Resets any disposition inherited from the parent.
            signal(SIGXFSZ, SIG_DFL); // the program's own to handle
        }
        // O_TRUNC starts each run's error file empty.
        const int err = open(_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        if (_limits.out == ChildStdout::CLOSED) {
            // With no descriptor 1, the program's writes to standard output fail with EBADF.
            close(1);
        } else if (_limits.out == ChildStdout::PIPE) {
            if (_pipe[1] < 0 || dup2(_pipe[1], 1) < 0) {
                _exit(127);
            }
        } else {
            const int out = open(_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, 1) < 0) {
                _exit(127);
            }
        }
        // execv does not search PATH, so program must be a path to the file.
        execv(_program.c_str(), _argv.data());
        _exit(127);
    }

    // The parent's side of a PIPE: what comes through it until the child,
    // and whatever it started, have closed it.
    void drain() {
        if (_pipe[1] < 0) {
            return;
        }
        // The parent must close its own write end, or read would never return 0 while the parent
        // itself holds the pipe open.
        close(_pipe[1]);
        _pipe[1] = -1;
        char buffer[65536];
        for (;;) {
            // Reads until end of file and retries on EINTR; any other error stops with what has
            // arrived so far.
            const ssize_t n = read(_pipe[0], buffer, sizeof buffer);
            if (n > 0) {
                _piped.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }

    // What the ended child left: its status (from waitpid) and its streams.
    ChildResult result(int status) const {
        // status stays -1 and signal 0 unless waitpid reported an exit or a fatal signal. For
        // example, exit(3) gives status 3, and SIGKILL gives signal 9.
        ChildResult r;
        if (WIFEXITED(status)) {
            r.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            r.signal = WTERMSIG(status);
        }
        // A missing error file reads as empty text.
        std::ifstream in(_errPath, std::ios::binary);
        r.err.assign(std::istreambuf_iterator<char>(in), {});
        if (_limits.out == ChildStdout::KEEP) {
            std::ifstream kept(_outFile, std::ios::binary);
            r.out.assign(std::istreambuf_iterator<char>(kept), {});
        } else if (_limits.out == ChildStdout::PIPE) {
            r.out = _piped;
        }
        return r;
    }

private:
    std::string _program;
    std::vector<std::string> _args;
    std::vector<char*> _argv;
    std::string _errPath;
    std::filesystem::path _outFile;
    std::string _outPath;
    ChildLimits _limits;
    int _pipe[2] = {-1, -1};
    std::string _piped;
};

// glibc's name for the kernel's struct ptrace_syscall_info.
using SyscallInfo = __ptrace_syscall_info;

// Judges the saved entry stop. The flags are open's second argument but openat's third, since
// openat's first is a directory descriptor. SYS_open exists only on some architectures.
bool isExclusiveCreate(const SyscallInfo& entry) {
    const auto flags = [&](int index) { return static_cast<int>(entry.entry.args[index]); };
    const auto exclusive = [](int f) { return (f & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL); };
#ifdef SYS_open
    if (entry.entry.nr == SYS_open) {
        return exclusive(flags(1));
    }
#endif
    return entry.entry.nr == SYS_openat && exclusive(flags(2));
}

// Matches these four write calls on any descriptor; the caller compares the descriptor.
bool isWrite(uint64_t nr) {
    return nr == SYS_write || nr == SYS_pwrite64 || nr == SYS_writev || nr == SYS_pwritev;
}

} // namespace

ChildResult runChild(const std::string& program, std::vector<std::string> args,
                     const std::filesystem::path& errFile, const ChildLimits& limits) {
    // Built before fork, so both processes have the prepared data. Its destructor runs only in the
    // parent, because the child always leaves through execv or _exit.
    Launch launch(program, std::move(args), errFile, limits);
    const pid_t pid = fork();
    if (pid == 0) {
        launch.exec(false);
    }
    if (pid > 0) {
        // Draining before waitpid keeps a child that fills the pipe from blocking while the parent
        // waits for it.
        launch.drain();
    }
    int status = 0;
    // A failed fork or waitpid gives a default ChildResult: status -1, signal 0 and empty streams.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return {};
    }
    return launch.result(status);
}

ChildResult runChildSignalledWhileWriting(const std::string& program, std::vector<std::string> args,
                                          const std::filesystem::path& errFile, int signal) {
    // Default limits mean standard output is discarded.
    Launch launch(program, std::move(args), errFile, {});
    const pid_t pid = fork();
    if (pid == 0) {
        launch.exec(true);
    }
    if (pid < 0) {
        return {};
    }
    // Stopped at its exec; from there every system call stops it twice,
    // at its entry and at its exit, until the signal is on its way.
    int status = 0;
    // The first stop should be the exec's SIGTRAP. Anything else, such as a child that already
    // exited with 127, is reported as it is.
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        return launch.result(status);
    }
    // TRACESYSGOOD marks system-call stops as SIGTRAP|0x80 so they differ from real signals.
    // EXITKILL kills the child if the tracer goes away.
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    SyscallInfo entry{};
    // created holds the descriptor from the exclusive create, or -1 until one succeeds. Once sent
    // is set, the child runs on without system-call stops.
    int created = -1;
    bool sent = false;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        const int stop = WSTOPSIG(status);
        if (stop != (SIGTRAP | 0x80)) {
            // A signal on its way to the child: handed on.
            ptrace(sent ? PTRACE_CONT : PTRACE_SYSCALL, pid, nullptr, stop);
            continue;
        }
        SyscallInfo info{};
        ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            // The entry is kept because the exit stop carries only the result, while judging the
            // create needs the flags.
            entry = info;
            // For example, if openat returned 5, the entry of write(5, ...) triggers the kill.
            if (created >= 0 && isWrite(info.entry.nr) &&
                static_cast<int>(info.entry.args[0]) == created) {
                // Delivered as the write returns, before anything else runs.
                kill(pid, signal);
                sent = true;
            }
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT && !info.exit.is_error &&
                   entry.op == PTRACE_SYSCALL_INFO_ENTRY && isExclusiveCreate(entry)) {
            // A later exclusive create replaces the descriptor to watch.
            created = static_cast<int>(info.exit.rval);
        }
        // After the signal, PTRACE_CONT ends the system-call stops. The loop ends when the child
        // exits or is killed, and result reads that last status.
        ptrace(sent ? PTRACE_CONT : PTRACE_SYSCALL, pid, nullptr, 0);
    }
    return launch.result(status);
}

} // namespace test
