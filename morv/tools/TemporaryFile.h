#pragma once

// TemporaryFile: a new file beside a target, created exclusively
// (O_CREAT | O_EXCL | O_NOFOLLOW) under a name nobody can predict, so that
// nothing planted at that name (a symlink least of all) is ever opened; a
// name that exists already is given up for the next one, a bounded number of
// times. Until commit() renames it over the target, it is removed when the
// object goes, and when SIGINT, SIGTERM or SIGHUP ends the process
// (SignalCleanup).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace morv::tools {

class TemporaryFile {
public:
    // The part of each name tried that makes it unique.
    using NameSource = std::function<std::string()>;
    // The user and group of a file.
    struct Owner {
        uid_t user;
        gid_t group;
    };

    // Created as "<target's name>.tmp-<name from names>" in the target's
    // folder, the target's name cut short as far as the folder's limit on
    // names (NAME_MAX) needs, so that a file of any name the folder takes
    // can be written. With the permission bits `mode` when given, and
    // otherwise those open(2) gives a new file (0666 less the umask); and
    // with the `owner` given, as far as the process may set it: root sets
    // both, a user only a group it belongs to (so root replacing a user's
    // file gives it back to its user). Raises "cannot write <shownAs>:
    // <reason>".
    TemporaryFile(const std::filesystem::path& target, std::optional<mode_t> mode,
                  const NameSource& names, const std::string& shownAs,
                  std::optional<Owner> owner = std::nullopt);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& path() const { return _path; }
    // The open descriptor, which the caller takes over (and closes).
    int takeDescriptor();
    // Renames the file over the target; it is then the target's, not ours.
    void commit();

    // Twelve letters and digits from the system's random source.
    static std::string randomName();
    static constexpr int ATTEMPTS = 16;

private:
    // Closes and removes the file unless it was committed.
    void discard();

    std::filesystem::path _target;
    std::filesystem::path _path;
    std::string _shownAs;
    int _fd = -1;
    bool _committed = false;
};

} // namespace morv::tools
