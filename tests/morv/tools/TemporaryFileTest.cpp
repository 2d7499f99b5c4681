#include "morv/tools/TemporaryFile.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/FileText.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;
using morv::tools::TemporaryFile;
using test::errorOf;

// The names it is given, in turn; the last one again and again.
TemporaryFile::NameSource names(std::vector<std::string> list, int* asked = nullptr) {
    return [list, asked, next = size_t{0}]() mutable {
        if (asked != nullptr) {
            ++*asked;
        }
        return list[std::min(next++, list.size() - 1)];
    };
}

class TemporaryFileTest : public ::testing::Test {
protected:
    TemporaryFileTest() {
        scratch.writeText("victim.txt", "the victim's own text");
        scratch.writeText("out.rom", "the old image");
    }
    fs::path target() const { return scratch.path("out.rom"); }
    // A symlink to the victim where the file `out.rom.tmp-<name>` would go.
    void plant(const std::string& name) const {
        fs::create_symlink(scratch.path("victim.txt"), scratch.path("out.rom.tmp-" + name));
    }

    test::pack::PackFixture scratch;
};

// A name taken (a symlink planted there least of all) is never opened: the
// next name is tried, and the planted link is left as it was.
TEST_F(TemporaryFileTest, ANameTakenIsPassedOverForTheNext) {
    plant("planted");
    {
        TemporaryFile file(target(), std::nullopt, names({"planted", "fresh"}), "out.rom");
        EXPECT_EQ(file.path(), scratch.path("out.rom.tmp-fresh"));
        const int fd = file.takeDescriptor();
        ASSERT_EQ(write(fd, "new", 3), 3);
        close(fd);
        file.commit();
    }
    EXPECT_EQ(test::fileText(target()), "new");
    EXPECT_EQ(test::fileText(scratch.path("victim.txt")), "the victim's own text");
    EXPECT_TRUE(fs::is_symlink(scratch.path("out.rom.tmp-planted")));
    EXPECT_EQ(test::fileNames(scratch.dir()),
              (std::set<std::string>{"out.rom", "out.rom.tmp-planted", "victim.txt"}));
}

// Past ATTEMPTS names that are all taken it gives up, and writes nothing.
TEST_F(TemporaryFileTest, NamesThatAreAllTakenFailTheWrite) {
    plant("planted");
    int asked = 0;
    EXPECT_EQ(errorOf([&] {
                  TemporaryFile file(target(), std::nullopt, names({"planted"}, &asked), "out.rom");
              }),
              "cannot write out.rom: File exists");
    EXPECT_EQ(asked, TemporaryFile::ATTEMPTS);
    EXPECT_EQ(test::fileText(scratch.path("victim.txt")), "the victim's own text");
    EXPECT_EQ(test::fileText(target()), "the old image");
    EXPECT_EQ(test::fileNames(scratch.dir()),
              (std::set<std::string>{"out.rom", "out.rom.tmp-planted", "victim.txt"}));
}

TEST_F(TemporaryFileTest, IsRemovedUnlessCommitted) {
    {
        TemporaryFile file(target(), std::nullopt, names({"a"}), "out.rom");
        EXPECT_TRUE(fs::exists(file.path()));
    }
    EXPECT_EQ(test::fileNames(scratch.dir()), (std::set<std::string>{"out.rom", "victim.txt"}));
    EXPECT_EQ(test::fileText(target()), "the old image");
}

// A new file's mode is what open(2) gives one (0666 less the umask), a
// replacement's the one asked for.
TEST_F(TemporaryFileTest, TakesTheModeItIsGivenOrANewFilesMode) {
    const mode_t umaskWas = umask(022);
    const struct {
        std::optional<mode_t> asked;
        mode_t expected;
    } cases[] = {{std::nullopt, 0644}, {0640, 0640}, {0755, 0755}};
    for (const auto& c : cases) {
        TemporaryFile file(target(), c.asked, TemporaryFile::randomName, "out.rom");
        struct stat st {};
        ASSERT_EQ(stat(file.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.expected);
    }
    umask(umaskWas);
}

// Root gives the file the owner asked for. A user keeps a group it belongs
// to and, refused the rest, still gets the file: shown by a child that gives
// up root for the user nobody in the groups nogroup and 100.
TEST_F(TemporaryFileTest, TakesTheOwnerAsFarAsTheProcessMay) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    constexpr uid_t NOBODY = 65534;
    constexpr gid_t NOGROUP = 65534;
    const auto ownerOf = [](const fs::path& file) {
        struct stat st {};
        stat(file.c_str(), &st);
        return std::pair{st.st_uid, st.st_gid};
    };
    {
        TemporaryFile file(target(), 0640, TemporaryFile::randomName, "out.rom",
                           TemporaryFile::Owner{NOBODY, NOGROUP});
        EXPECT_EQ(ownerOf(file.path()), std::pair(NOBODY, NOGROUP));
    }

    fs::permissions(scratch.dir(), fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        const gid_t groups[] = {100};
        if (setgroups(1, groups) != 0 || setgid(NOGROUP) != 0 || setuid(NOBODY) != 0) {
            _exit(2);
        }
        try {
            for (const auto& [name, owner] : {std::pair{"group.rom", TemporaryFile::Owner{0, 100}},
                                              std::pair{"root.rom", TemporaryFile::Owner{0, 0}}}) {
                TemporaryFile file(scratch.path(name), 0644, TemporaryFile::randomName, name,
                                   owner);
                close(file.takeDescriptor());
                file.commit();
            }
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ownerOf(scratch.path("group.rom")), std::pair(NOBODY, gid_t{100}));
    EXPECT_EQ(ownerOf(scratch.path("root.rom")), std::pair(NOBODY, NOGROUP));
}

// A name the folder takes is written, new or replaced, however long: the
// temporary name keeps to the folder's limit, its unique part whole and the
// target's cut short, never inside a UTF-8 character.
TEST_F(TemporaryFileTest, ATargetAsLongAsTheFolderTakesIsWritten) {
    const auto nameMax = static_cast<size_t>(pathconf(scratch.dir().c_str(), _PC_NAME_MAX));
    std::string accents = "x";
    while (accents.size() + 2 <= nameMax) {
        accents += "\u00e9";
    }
    const struct {
        std::string name;
        size_t kept; // of its bytes in the temporary name
    } cases[] = {
        {std::string(nameMax - 17, 'a'), nameMax - 17},
        {std::string(nameMax - 5, 'b'), nameMax - 17},
        {std::string(nameMax, 'c'), nameMax - 17},
        // Cut after a whole "é": the cut falls on its second byte.
        {accents, (nameMax - 17) % 2 == 1 ? nameMax - 17 : nameMax - 18},
    };
    for (const auto& c : cases) {
        for (const bool exists : {false, true}) {
            if (exists) {
                scratch.writeText(c.name, "old");
            }
            {
                TemporaryFile file(scratch.path(c.name), std::nullopt, names({"unique123456"}),
                                   "out");
                EXPECT_EQ(file.path().filename().string(),
                          c.name.substr(0, c.kept) + ".tmp-unique123456");
                const int fd = file.takeDescriptor();
                ASSERT_EQ(write(fd, "new", 3), 3);
                close(fd);
                file.commit();
            }
            EXPECT_EQ(test::fileText(scratch.path(c.name)), "new") << c.name.size();
            EXPECT_EQ(test::fileNames(scratch.dir()),
                      (std::set<std::string>{c.name, "out.rom", "victim.txt"}));
            fs::remove(scratch.path(c.name));
        }
    }
}

TEST(TemporaryFileNames, AreTwelveLettersOrDigitsAndDifferEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string name = TemporaryFile::randomName();
        EXPECT_EQ(name.size(), 12u);
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789"),
                  std::string::npos)
            << name;
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 100u);
}

} // namespace
