#include "window/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/hosting/file_system.h"
#include "platform/hosting/output_file.h"
#include "platform/hosting/png_file.h"
#include "platform/hosting/utf8_path.h"
#ifdef _WIN32
#include "window/windows_folders.h"
#else
#include "window/config_home.h"
#endif

namespace window {

namespace {

#ifndef _WIN32

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return value;
}

// The folder a line XDG_PICTURES_DIR="$HOME/Pictures" of user-dirs.dirs names: an absolute
// path or one under $HOME, as xdg-user-dirs writes it.
std::optional<std::string> pictures_entry(const std::string& file, const std::string& home) {
    std::ifstream dirs(file);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (value.empty() || value.front() != '/') return std::nullopt;
        return value;
    }
    return std::nullopt;
}

#endif

// Said when pictures_folder() finds none, in the system's own words.
#ifdef _WIN32
constexpr const char* no_pictures_folder = "no pictures folder: Windows gives none for this user";
#else
constexpr const char* no_pictures_folder = "no pictures folder: HOME is not set";
#endif

}  // namespace

std::optional<std::string> pictures_folder() {
#ifdef _WIN32
    return screenshots_folder();
#else
    const auto home = variable("HOME");
    if (!home) return std::nullopt;
    const std::string config = config_home().value_or(*home + "/.config");
    return pictures_entry(config + "/user-dirs.dirs", *home).value_or(*home + "/Pictures");
#endif
}

std::string screenshot_name(const std::tm& local_time) {
    char name[64];
    std::strftime(name, sizeof name, "quorbinex-%Y-%m-%d-%H%M%S", &local_time);
    return std::string(name) + ".png";
}

std::string save_screenshot(const platform::Picture& picture) {
    const auto folder = pictures_folder();
    if (!folder) throw std::runtime_error(no_pictures_folder);
    std::error_code ignored;  // a folder that cannot be made shows when writing into it
    std::filesystem::create_directories(platform::utf8_path(*folder), ignored);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshot_name(local);
    // Two in one second get -2, -3 and so on: a screenshot never replaces a file.
    const std::string in_folder = *folder + platform::path_separators.front();
    std::string path = in_folder + name;
    for (int count = 2; std::filesystem::exists(platform::utf8_path(path), ignored); ++count)
        path = in_folder + name.substr(0, name.size() - 4) + "-" + std::to_string(count) + ".png";
    platform::OutputFile file(path, "screenshot");
    platform::write_png(file, picture);
    file.finish();
    return path;
}

}  // namespace window
