#include "morv/tools/DescriptorLink.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace morv::tools {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& link) {
    const std::filesystem::path folder = link.parent_path();
    return folder.empty() ? "." : folder;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The number N of a link N in this process's own folder of descriptors
// (reached as /proc/self/fd, /proc/<its pid>/fd or /dev/fd, or the thread's).
std::optional<int> ownDescriptor(const std::filesystem::path& link) {
    const std::string name = link.filename().string();
    int fd = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || fd < 0) {
        return std::nullopt;
    }
    const std::filesystem::path folder = folderOf(link);
    if (!sameFile(folder, "/proc/self/fd") && !sameFile(folder, "/proc/thread-self/fd")) {
        return std::nullopt;
    }
    return fd;
}

} // namespace

bool DescriptorLink::is(const std::filesystem::path& link) {
    struct statfs fs {};
    return ::statfs(folderOf(link).c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

int DescriptorLink::open(const std::filesystem::path& link) {
    if (const std::optional<int> own = ownDescriptor(link)) {
        const int flags = ::fcntl(*own, F_GETFL);
        if (flags < 0) {
            return -1;
        }
        if ((flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF; // what a write to it would fail with
            return -1;
        }
        return ::fcntl(*own, F_DUPFD_CLOEXEC, 0);
    }
    // Followed by the kernel to what it stands for, which exists (or the
    // link would not): never created.
    const int fd = ::open(link.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, O_APPEND) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace morv::tools
