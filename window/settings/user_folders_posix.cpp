/*
 * Builds the settings path and the pictures folder from the environment and one line of
 * user-dirs.dirs. Both start from config_home(), so XDG_CONFIG_HOME moves both files; no path is
 * checked for existence.
 */
#include <cstdlib>
#include <fstream>

#include "window/settings/config_home.h"
#include "window/settings/user_folders.h"

namespace window {

namespace {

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
        // The prefix test comes first, so back() never meets an empty line; commented-out entries
        // fail it too.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With home "/home/ann", "$HOME/Art" becomes "/home/ann/Art".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The first matching line decides: a relative path ends the search, and pictures_folder()
        // falls back.
        if (value.empty() || value.front() != '/') return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> settings_path() {
    if (const auto config = config_home()) return *config + "/quorbinex/settings.json";
    return std::nullopt;
}

extern const char* const settings_not_kept =
    "neither HOME nor an absolute XDG_CONFIG_HOME is set: the settings are not kept";

std::optional<std::string> pictures_folder() {
    const auto home = variable("HOME");
    if (!home) return std::nullopt;
    const std::string config = config_home().value_or(*home + "/.config");
    // A file that cannot be opened yields no lines, so it too ends in ~/Pictures.
    return pictures_entry(config + "/user-dirs.dirs", *home).value_or(*home + "/Pictures");
}

extern const char* const no_pictures_folder = "no pictures folder: HOME is not set";

}  // namespace window
