/*
 * Writes the picture to a PNG in the pictures folder, under a name built from the local time and
 * made unique by a counter. Failures reach the caller as exceptions, and the path is returned only
 * once the file is finished.
 */
#include "window/presentation/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/hosting/files/file_system.h"
#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/png_file.h"
#include "platform/hosting/files/utf8_path.h"
#include "window/settings/user_folders.h"

namespace window {

std::string screenshot_name(const std::tm& local_time) {
    // The finished text has 27 characters for a four-digit year, well within the buffer.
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
    // The last four characters, \".png\", are cut off so that the count goes before the extension.
    // If the check itself fails, exists() gives false and the loop ends, leaving the error to the
    // writing below.
    for (int count = 2; std::filesystem::exists(platform::utf8_path(path), ignored); ++count)
        path = in_folder + name.substr(0, name.size() - 4) + "-" + std::to_string(count) + ".png";
    platform::OutputFile file(path, "screenshot");
    platform::write_png(file, picture);
    file.finish();
    return path;
}

}  // namespace window
