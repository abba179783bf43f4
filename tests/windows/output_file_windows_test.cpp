// What Windows does otherwise than POSIX systems to the files the programs write: backslashes,
// a rename over an existing file, files without inode numbers, text mode, 2 GiB offsets, the
// names it refuses or keeps for devices, paths past 260 characters.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/quoted.h"
#include "platform/hosting/files/utf8_path.h"
#include "platform/hosting/replay/key_script_file.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

using testing_support::read_file;

// Adds two helpers to the temporary folder: one puts known bytes on disk, the other spells a path
// with backslashes.
class WindowsOutputTest : public testing_support::TempDirTest {
protected:
    void make(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps \n as one byte. The stream is a temporary, so the file is closed again
        // by the end of this statement, before a test opens it for writing.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string windows_path(const std::string& name) const {
        return std::filesystem::path(path(name)).make_preferred().string();
    }
};

TEST_F(WindowsOutputTest, AnExistingFileIsReplacedThroughABackslashedPathAndNothingIsLeft) {
    make("shot.png", "the file that was there");
    const std::string target = windows_path("shot.png");
    // Without a backslash in the path the test would pass without trying what it is for.
    ASSERT_NE(target.find('\\'), std::string::npos) << target;
    OutputFile file(target, "picture");
    // One bare \n and one \r\n: text mode would turn them into \r\n and \r\r\n, so either would
    // show.
    file.write("new\nbytes\r\n");
    file.finish();
    EXPECT_EQ(read_file(path("shot.png")), "new\nbytes\r\n");  // binary: no \n turned into \r\n
    // Counts the folder's entries: a leftover temporary file would make it 2.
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
    constexpr std::uint64_t beyond = (std::uint64_t{1} << 32) + 16;
    OutputFile file(path("long.wav"), "sound");
    file.write("RIFF");
    file.write_at(beyond, "tail");
    file.write_at(0, "RF64");  // a header written again, as the WAV writer does
    file.finish();
    EXPECT_EQ(std::filesystem::file_size(path("long.wav")), beyond + 4);
    std::ifstream in(path("long.wav"), std::ios::binary);
    std::string head(4, '\0'), tail(4, '\0');
    in.read(head.data(), 4);
    in.seekg(static_cast<std::streamoff>(beyond));
    in.read(tail.data(), 4);
    EXPECT_EQ(head, "RF64");
    EXPECT_EQ(tail, "tail");
}

// Follows one recording from its .partial file to its final name, with a second writer trying the
// same target in between.
TEST_F(WindowsOutputTest, AFileBesideItsTargetIsLockedUntilItBecomesTheTarget) {
    make("run.jsonl", "old");
    const std::string target = windows_path("run.jsonl");
    OutputFile file(target, "recording", Unfinished::beside);
    file.write("line\n");
    file.flush();
    // Read while the first writer still has the file open: the lock must keep out another writer
    // but not a reader, and flush must have made the line visible.
    EXPECT_EQ(read_file(path("run.jsonl.partial")), "line\n");
    try {
        OutputFile second(target, "recording", Unfinished::beside);
        // Reached only if the constructor did not throw. The failure is not fatal, so the checks
        // after the try block still run.
        ADD_FAILURE() << "a second writer opened " << target;
    } catch (const OutputError& error) {
        EXPECT_NE(std::string(error.what()).find("another program is writing it"), std::string::npos)
            << error.what();
    }
    file.finish();
    EXPECT_EQ(read_file(path("run.jsonl")), "line\n");
    // One entry left means the .partial file is gone once finish has put its contents under the
    // target's name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// The folder is never made, so opening must fail. The message must hold the whole path in quotes
// with its backslashes, not a form rewritten inside the program.
TEST_F(WindowsOutputTest, AMissingFolderIsNamedAsTheUserWroteIt) {
    const std::string target = windows_path("missing/run.wav");
    try {
        OutputFile file(target, "sound");
        ADD_FAILURE() << "opened " << target;
    } catch (const OutputError& error) {
        EXPECT_NE(std::string(error.what()).find("'" + target + "'"), std::string::npos) << error.what();
    }
}

// What Windows itself says of an error, for the messages that take its words.
std::string windows_says(DWORD error) {
    char words[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, words,
                   sizeof words, nullptr);
    std::string text = words;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string refusal(const std::string& target) {
    try {
        OutputFile file(target, "trace");
        file.finish();
    } catch (const OutputError& error) {
        return error.what();
    }
    return "";
}

TEST_F(WindowsOutputTest, ANameWindowsRefusesIsSaidInItsWords) {
    const std::string reserved =
        "Windows keeps the name for a device (CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, "
        "whatever follows a dot): a file cannot have it";
    struct Case {
        std::string name, reason;
    };
    const Case cases[] = {
        {"bad|name", windows_says(ERROR_INVALID_NAME)},
        {"what?", windows_says(ERROR_INVALID_NAME)},
        {"a<b>", windows_says(ERROR_INVALID_NAME)},
        {"CON", reserved},
        {"aux.txt", reserved},
        {"Com1.jsonl", reserved},
        {"lpt9", reserved},
    };
    for (const Case& c : cases) {
        const std::string target = windows_path(c.name);
        EXPECT_EQ(refusal(target), "cannot write trace " + platform::in_quotes(target) + ": " + c.reason);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);  // nothing made
    // Names that only look like them are files.
    for (const std::string name : {"com10", "console.txt", "auxiliary", "nul-points.txt"}) {
        EXPECT_EQ(refusal(windows_path(name)), "") << name;
        EXPECT_EQ(read_file(path(name)), "") << name;
    }
}

TEST_F(WindowsOutputTest, NulTakesEveryByteAsDevNullDoesAndMayBeGivenTwice) {
    for (const std::string& nul :
         {std::string("NUL"), std::string("nul"), std::string("nul.txt"), windows_path("NUL")}) {
        OutputFile file(nul, "trace");
        file.write("bytes for nowhere\n");
        file.finish();
        EXPECT_FALSE(same_output(nul, "NUL")) << nul;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 0);
}

// The test's own calls past 260 characters: Win32's, in the \\?\ form (the C++ library's
// directory iterator does not end on one).
std::wstring long_form(const std::string& path) {
    std::wstring wide = utf8_path(path).wstring();
    return L"\\\\?\\" + wide;
}

std::vector<std::wstring> entries(const std::string& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((long_form(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

TEST_F(WindowsOutputTest, APathPastTheOldLimitIsWrittenReplacedAndRead) {
    // The target past 260 characters; past the 248 of a folder; and short enough itself, but
    // not with the temporary name beside it.
    for (const std::size_t length : {std::size_t{300}, std::size_t{250}, std::size_t{240}}) {
        const std::string name = "t.jsonl";
        const std::string folder =
            windows_path("") + std::string(length - windows_path("").size() - name.size() - 1, 'd');
        ASSERT_TRUE(CreateDirectoryW(long_form(folder).c_str(), nullptr)) << length;
        const std::string target = folder + "\\" + name;
        ASSERT_EQ(target.size(), length);
        for (const std::string bytes : {"first\n", "enter\n"}) {
            OutputFile file(target, "trace");
            file.write(bytes);
            file.finish();
        }
        EXPECT_EQ(entries(folder), std::vector<std::wstring>{L"t.jsonl"})
            << length;  // no temporary file left
        EXPECT_EQ(read_key_script_file(target).script.keys.size(), 1u)
            << length;  // "enter", read back by its path
        DeleteFileW(long_form(target).c_str());
        RemoveDirectoryW(long_form(folder).c_str());
    }
}

}  // namespace
}  // namespace platform
