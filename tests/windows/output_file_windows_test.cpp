// What Windows does otherwise than POSIX systems to the files the programs write: backslashes,
// a rename over an existing file, files without inode numbers, text mode, 2 GiB offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/hosting/output_file.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testing_support::read_file;

class WindowsOutputTest : public testing_support::TempDirTest {
protected:
    void make(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string windows_path(const std::string& name) const {
        return std::filesystem::path(path(name)).make_preferred().string();
    }
};

TEST_F(WindowsOutputTest, AnExistingFileIsReplacedThroughABackslashedPathAndNothingIsLeft) {
    make("shot.png", "the file that was there");
    const std::string target = windows_path("shot.png");
    ASSERT_NE(target.find('\\'), std::string::npos) << target;
    OutputFile file(target, "picture");
    file.write("new\nbytes\r\n");
    file.finish();
    EXPECT_EQ(read_file(path("shot.png")), "new\nbytes\r\n");  // binary: no \n turned into \r\n
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(WindowsOutputTest, TwoFilesAreOneOnlyWhenTheyAreTheSameFile) {
    make("a.jsonl", "a");
    make("b.wav", "b");
    struct Case {
        std::string first, second;
        bool same;
    };
    const Case cases[] = {
        {path("a.jsonl"), path("b.wav"), false},  // two existing files, whose inode numbers are both 0
        {windows_path("a.jsonl"), path("a.jsonl"), true},
        {windows_path("a.jsonl"), path("sub/../a.jsonl"), true},
        {windows_path("new.png"), path("new.png"), true},  // not there yet: one name in one folder
        {path("new.png"), path("other.png"), false},
        // Names Windows takes for one: dots and spaces at the end dropped, case ignored.
        {path("o."), path("o"), true},
        {path("o "), path("o"), true},
        {path("o. ."), path("o"), true},
        {path("NEW.PNG"), path("new.png"), true},
        {path("A.JSONL"), path("a.jsonl"), true},
        {path(".o"), path("o"), false},
    };
    std::filesystem::create_directory(dir_ / "sub");
    for (const Case& c : cases)
        EXPECT_EQ(same_output(c.first, c.second), c.same) << c.first << " and " << c.second;
}

TEST_F(WindowsOutputTest, AWriteBeyondFourGibibytesLandsThere) {
    constexpr std::uint64_t far = (std::uint64_t{1} << 32) + 16;
    OutputFile file(path("long.wav"), "sound");
    file.write("RIFF");
    file.write_at(far, "tail");
    file.write_at(0, "RF64");  // a header written again, as the WAV writer does
    file.finish();
    EXPECT_EQ(std::filesystem::file_size(path("long.wav")), far + 4);
    std::ifstream in(path("long.wav"), std::ios::binary);
    std::string head(4, '\0'), tail(4, '\0');
    in.read(head.data(), 4);
    in.seekg(static_cast<std::streamoff>(far));
    in.read(tail.data(), 4);
    EXPECT_EQ(head, "RF64");
    EXPECT_EQ(tail, "tail");
}

TEST_F(WindowsOutputTest, AFileBesideItsTargetIsLockedUntilItBecomesTheTarget) {
    make("run.jsonl", "old");
    const std::string target = windows_path("run.jsonl");
    OutputFile file(target, "recording", Unfinished::beside);
    file.write("line\n");
    file.flush();
    EXPECT_EQ(read_file(path("run.jsonl.partial")), "line\n");
    try {
        OutputFile second(target, "recording", Unfinished::beside);
        ADD_FAILURE() << "a second writer opened " << target;
    } catch (const OutputError& error) {
        EXPECT_NE(std::string(error.what()).find("another program is writing it"), std::string::npos)
            << error.what();
    }
    file.finish();
    EXPECT_EQ(read_file(path("run.jsonl")), "line\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(WindowsOutputTest, AMissingFolderIsNamedAsTheUserWroteIt) {
    const std::string target = windows_path("missing/run.wav");
    try {
        OutputFile file(target, "sound");
        ADD_FAILURE() << "opened " << target;
    } catch (const OutputError& error) {
        EXPECT_NE(std::string(error.what()).find("'" + target + "'"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace platform
