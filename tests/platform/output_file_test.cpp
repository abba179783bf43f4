// Output files: whole or not at all, and never at the cost of what was there.
#include "platform/hosting/files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

class OutputFileTest : public testing_support::TempDirTest {
protected:
    // Counts all names in the test's folder, a temporary file or a link included, so a stray file
    // shows up as one too many. The `{}` is the end iterator, whose type is deduced from the first
    // argument.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    // Opens, writes and finishes inside one try, so the message comes back whichever of the three
    // steps fails. Only OutputError is caught; another exception escapes and fails the test.
    std::string error_of(const std::string& target, const std::string& bytes = "x") {
        try {
            OutputFile file(target, "trace");
            file.write(bytes);
            file.finish();
        } catch (const OutputError& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_F(OutputFileTest, ANewFileAppearsOnlyWhenFinished) {
    OutputFile file(path("t.jsonl"), "trace");
    file.write("{}\n");
    // Empties the buffer first, so the check below holds for bytes already handed on and not just
    // for bytes still in memory.
    file.flush();
    EXPECT_FALSE(fs::exists(path("t.jsonl")));
    // The temporary file beside it, where the file system cannot make one without a name.
    EXPECT_LE(entries(), 1u);
    file.finish();
    EXPECT_EQ(read_file(path("t.jsonl")), "{}\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, AnUnfinishedFileLeavesTheTargetAsItWasAndNothingElse) {
    std::ofstream(path("t.jsonl")) << "old\n";
    {
        // The inner block destroys the file without finish(), which is the way an abandoned output
        // ends.
        OutputFile file(path("t.jsonl"), "trace");
        file.write(std::string(200'000, 'n'));  // past the buffer: some of it written
    }
    EXPECT_EQ(read_file(path("t.jsonl")), "old\n");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, ReplacingAFileKeepsItsPermissionsAndTheLinksToIt) {
    std::ofstream(path("real")) << "old";
    // A plainly created file gets 0644 under the common umask of 022, so finding 0640 afterwards
    // shows that the mode was carried over.
    fs::permissions(path("real"), fs::perms(0640));
    fs::create_symlink("real", path("link"));
    OutputFile file(path("link"), "trace");
    file.write("new");
    file.finish();
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_EQ(read_file(path("real")), "new");
    EXPECT_EQ(fs::status(path("real")).permissions(), fs::perms(0640));
}

TEST_F(OutputFileTest, ATruncatedFileKeepsItsFirstBytesAndGoesOnFromThere) {
    OutputFile file(path("r.txt"), "replay");
    file.write("+10 a\n+20 b");
    file.flush();
    file.write("unflushed");
    // "+10 a\n" is 6 bytes, so the cut removes "+20 b", already flushed, as well as "unflushed",
    // which was written after the flush. The next write then starts at offset 6.
    file.truncate(6);
    file.write("+30 c\n");
    file.finish();
    EXPECT_EQ(read_file(path("r.txt")), "+10 a\n+30 c\n");
}

TEST_F(OutputFileTest, HeadersAreWrittenAgainOnlyInRegularFiles) {
    OutputFile file(path("s.wav"), "sound");
    // Asserted rather than expected, because the write_at below relies on it.
    ASSERT_TRUE(file.seekable());
    file.write("????body");
    file.write_at(0, "head");
    file.finish();
    EXPECT_EQ(read_file(path("s.wav")), "headbody");
    EXPECT_FALSE(OutputFile("-", "sound").seekable());
}

TEST_F(OutputFileTest, APipeIsWrittenAsAStreamAndStaysAPipe) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    // Opening a pipe blocks until its other end is opened too. The reader therefore needs a thread
    // of its own: a deferred task would start only at get(), after the writer had already got
    // stuck.
    auto reader = std::async(std::launch::async, [this] { return read_file(path("fifo")); });
    {
        OutputFile file(path("fifo"), "trace");
        EXPECT_FALSE(file.seekable());
        file.write("line\n");
        file.finish();
    }
    // A pipe's reader sees the end of the data only once the writer has closed, so the file's
    // block must be over before this waits.
    EXPECT_EQ(reader.get(), "line\n");
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

TEST_F(OutputFileTest, AFullDeviceFailsWithTheReasonAndTheNodeStays) {
    // On Linux this node behaves as /dev/full does: a write to it fails with ENOSPC.
    if (mknod(path("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "mknod needs root";
    EXPECT_EQ(error_of(path("full")), "cannot write trace '" + path("full") + "': No space left on device");
    // Had the output been renamed into place, a regular file would stand here instead.
    EXPECT_TRUE(fs::is_character_file(path("full")));
}

TEST_F(OutputFileTest, MessagesNameTheFileAndTheReason) {
    fs::create_directory(path("folder"));
    const struct {
        std::string target;
        std::string reason;
    } cases[] = {
        {path("missing/t"), "No such file or directory"},
        {path("folder"), "Is a directory"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of(c.target), "cannot write trace '" + c.target + "': " + c.reason);
    }
}

// Names as long as a folder takes, alike up to where ".partial" would not fit: each has a file
// beside it of its own, and neither is taken for the other's.
TEST_F(OutputFileTest, TwoLongNamesAlikeUpToTheirEndsAreWrittenBesideThemAtOnce) {
    // 250 + 5 = 255 bytes, the usual limit for a name on Linux. ".partial" takes 8, which leaves
    // 247 of the name, and the first 247 bytes of both are the same.
    const std::string first = std::string(250, 'n') + "aaaaa";
    const std::string second = std::string(250, 'n') + "bbbbb";
    OutputFile one(path(first), "replay", Unfinished::beside);
    OutputFile other(path(second), "replay", Unfinished::beside);
    one.write("one\n");
    other.write("other\n");
    one.finish();
    other.finish();
    EXPECT_EQ(read_file(path(first)), "one\n");
    EXPECT_EQ(read_file(path(second)), "other\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

TEST_F(OutputFileTest, SameOutputByPathOrByFile) {
    std::ofstream(path("a")) << "a";
    std::ofstream(path("b")) << "b";
    fs::create_hard_link(path("a"), path("hard"));
    // Must exist for "sub/../a" to resolve, as the system looks up `sub` before it steps back.
    fs::create_directory(path("sub"));
    const struct {
        std::string first, second;
        bool same;
    } cases[] = {
        {path("a"), path("a"), true},
        {path("a"), path("sub/../a"), true},
        {path("a"), path("hard"), true},
        {path("new"), path("sub/../new"), true},  // not there yet: one name in one folder
        {"-", "-", true},
        {path("a"), path("b"), false},
        {path("new"), path("sub/new"), false},
        {path("a"), "-", false},
        {"/dev/null", "/dev/null", false},  // a sink: nothing of one write harms the other
    };
    for (const auto& c : cases) {
        EXPECT_EQ(same_output(c.first, c.second), c.same) << c.first << " and " << c.second;
    }
}

}  // namespace
}  // namespace platform
