/*
 * Checks which folder screenshots go to, how they are named and how they are saved, against a home
 * folder of the test's own. The fixture points HOME at a temporary folder before each test, and
 * both pictures_folder() and save_screenshot() are expected to follow it, so the tests must run
 * after its SetUp().
 */
#include "window/presentation/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "tests/support/temp_dir.h"
#include "window/settings/user_folders.h"

namespace window {
namespace {

class Screenshot : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Read before the two variables are overwritten below; one that is not set gets no entry
        // in saved_.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        setenv("HOME", dir_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        unsetenv("HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        TempDirTest::TearDown();
    }
    // Opening the file truncates it, so each call replaces the text of the one before.
    void user_dirs(const std::string& text) {
        std::filesystem::create_directories(dir_ / ".config");
        std::ofstream(dir_ / ".config/user-dirs.dirs") << text;
    }

    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(Screenshot, GoesWhereXdgUserDirsSaysElseIntoPictures) {
    const std::string home = dir_.string();
    EXPECT_EQ(pictures_folder(), home + "/Pictures");
    struct Case {
        const char* dirs;
        std::string folder;
    };
    const Case cases[] = {
        {"# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home + "/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"XDG_PICTURES_DIR=\"relative/shots\"\n", home + "/Pictures"},  // not a folder xdg-user-dirs writes
        {"XDG_PICTURES_DIR=$HOME/unquoted\n", home + "/Pictures"},
        {"", home + "/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirs);
        user_dirs(c.dirs);
        EXPECT_EQ(pictures_folder(), c.folder);
    }
    // The file in .config is still there and its last text names no folder, so Fotos can only come
    // from the file under XDG_CONFIG_HOME.
    setenv("XDG_CONFIG_HOME", (dir_ / "elsewhere").c_str(), 1);
    std::filesystem::create_directories(dir_ / "elsewhere");
    std::ofstream(dir_ / "elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(pictures_folder(), home + "/Fotos");
}

TEST_F(Screenshot, IsNamedByDateAndTime) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so month 11 is written 12; single digits
    // are padded, 21:04:05 giving 210405.
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 3;
    time.tm_hour = 21;
    time.tm_min = 4;
    time.tm_sec = 5;
    EXPECT_EQ(screenshot_name(time), "quorbinex-2026-12-03-210405.png");
}

TEST_F(Screenshot, NeverReplacesAFileAndMakesTheFolder) {
    const platform::Picture picture;
    // Both saves can fall within one second, where the date and time alone would give them the
    // same name.
    const std::string first = save_screenshot(picture);
    const std::string second = save_screenshot(picture);
    EXPECT_EQ(first.rfind(dir_.string() + "/Pictures/quorbinex-", 0), 0u) << first;
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(testing_support::read_file(path).substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
    }
}

}  // namespace
}  // namespace window
