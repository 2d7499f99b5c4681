/*
 * Tests BoundedFile::read, which returns a file's bytes only while they fit a byte limit, and
 * BoundedFile::size, which returns the size or nullopt. Each test writes its files through the
 * PackFixture scratch member and compares either the bytes or the message captured by errorOf. The
 * cases cover regular files around the limit, an oversized sparse file and /dev/zero measured with
 * HeapMeter, a FIFO fed by a thread, a /proc file, and the escaping of control bytes in file names
 * shown in errors.
 */
#include "morv/tools/BoundedFile.h"

#include "tests/support/ErrorOf.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/PackFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using morv::tools::BoundedFile;
using morv::tools::Bytes;
using test::errorOf;

Bytes pattern(size_t n) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) {
        // i * 31 repeats every 256 bytes, and the i >> 8 term shifts each following block of 256,
        // so a chunk read twice or out of order shows as a mismatch.
        bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 8));
    }
    return bytes;
}

class BoundedFileTest : public ::testing::Test {
protected:
    test::pack::PackFixture scratch;
};

TEST_F(BoundedFileTest, ReadsAFileUpToItsLimitAndRefusesOneByteMore) {
    const int64_t limit = 200000;
    const struct {
        const char* name;
        size_t size;
    } cases[] = {{"empty", 0}, {"small", 5}, {"at the limit", limit}, {"past it", limit + 1}};
    for (const auto& c : cases) {
        scratch.writeBytes(c.name, pattern(c.size));
        const auto file = scratch.path(c.name);
        if (static_cast<int64_t>(c.size) <= limit) {
            EXPECT_EQ(BoundedFile::read(file, limit, "a test"), pattern(c.size)) << c.name;
        } else {
            // The message is the path, the limit in decimal, then the description passed as the
            // third argument.
            EXPECT_EQ(errorOf([&] { BoundedFile::read(file, limit, "a test"); }),
                      file.string() + ": more than the 200000 bytes a test may hold");
        }
        // size reports the true length even of a file that read refuses.
        EXPECT_EQ(BoundedFile::size(file), static_cast<int64_t>(c.size)) << c.name;
    }
}

// A file that claims a gigabyte is refused for the price of its size; one
// without a size (a device) is read only to its limit, which takes at most
// the last buffer and the one it doubled.
TEST_F(BoundedFileTest, ALargeFileIsRefusedWithinItsLimitsMemory) {
    scratch.writeSparse("sparse", {1, 2, 3}, uintmax_t{1} << 30);
    const struct {
        std::filesystem::path file;
        int64_t peakUnder;
    } cases[] = {{scratch.path("sparse"), 1024}, {"/dev/zero", (1 << 20) * 3 / 2 + 16384}};
    for (const auto& c : cases) {
        // A new meter per case, so each peak covers only that read.
        test::HeapMeter meter;
        EXPECT_EQ(errorOf([&] { BoundedFile::read(c.file, 1 << 20, "a manifest"); }),
                  c.file.string() + ": more than the 1048576 bytes a manifest may hold");
        EXPECT_LT(meter.peak(), c.peakUnder) << c.file;
    }
    EXPECT_EQ(BoundedFile::size("/dev/zero"), std::nullopt);
}

// A pipe, its writer still writing, and a file of /proc, whose size shows 0,
// are read to their end.
TEST_F(BoundedFileTest, ReadsFilesWithoutASizeToTheirEnd) {
    const auto fifo = scratch.path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Written in 7000-byte chunks, so the reader sees many short reads before the end.
    const Bytes sent = pattern(300000); // more than a pipe holds
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        for (size_t at = 0; at < sent.size();) {
            const ssize_t n = write(fd, sent.data() + at, std::min<size_t>(7000, sent.size() - at));
            // A failed write moves at to the end, so the thread stops instead of looping and the
            // comparison reports the shortfall.
            at += n > 0 ? static_cast<size_t>(n) : sent.size();
        }
        close(fd);
    });
    const Bytes received = BoundedFile::read(fifo, 1 << 20, "a test");
    // Joined only after read returns, because read must see the writer close the pipe to reach the
    // end.
    writer.join();
    EXPECT_EQ(received, sent);

    // A /proc file shows size 0 yet has content, so read must not treat 0 as empty.
    ASSERT_EQ(BoundedFile::size("/proc/self/status"), 0);
    const Bytes status = BoundedFile::read("/proc/self/status", 1 << 20, "a test");
    EXPECT_EQ(std::string(status.begin(), status.begin() + 5), "Name:");
}

TEST_F(BoundedFileTest, ErrorsNameTheFileEscaped) {
    // The name holds ESC [2J; errors must show it as the text \x1b.
    const auto missing = scratch.path("gone\x1b[2J");
    const std::string shown = scratch.dir().string() + "/gone\\x1b[2J";
    EXPECT_EQ(errorOf([&] { BoundedFile::read(missing, 10, "a test"); }),
              "cannot read " + shown + ": No such file or directory");
    EXPECT_EQ(errorOf([&] { BoundedFile::size(missing); }),
              "cannot read " + shown + ": No such file or directory");
    // A directory gives the same message from read and from size.
    EXPECT_EQ(errorOf([&] { BoundedFile::read(scratch.dir(), 10, "a test"); }),
              "cannot read " + scratch.dir().string() + ": it is a directory");
    EXPECT_EQ(errorOf([&] { BoundedFile::size(scratch.dir()); }),
              "cannot read " + scratch.dir().string() + ": it is a directory");
    scratch.writeBytes("long\x07", pattern(11));
    // The over-limit message escapes the name too, BEL as \x07, and starts with the path rather
    // than "cannot read".
    EXPECT_EQ(errorOf([&] { BoundedFile::read(scratch.path("long\x07"), 10, "a test"); }),
              scratch.dir().string() + "/long\\x07: more than the 10 bytes a test may hold");
}

} // namespace
