// The folders the window keeps the player's files in, in each system's own place: the
// settings and the screenshots. On POSIX systems the XDG base directories; on Windows the
// shell's known folders, or, in portable mode, where a file or folder named `portable` stands
// beside quorbinex.exe (a game on a USB stick), beside the program: in that folder, or beside
// the program where `portable` is a file.
#pragma once

#include <optional>
#include <string>

namespace window {

// Where the settings live: $XDG_CONFIG_HOME/quorbinex/settings.json (config_home()), or the
// roaming application data's %APPDATA%\quorbinex\settings.json; nullopt when there is none.
std::optional<std::string> settings_path();

// The one line said at start when settings_path() finds no folder, in the system's own words.
extern const char* const settings_not_kept;

// The pictures folder as xdg-user-dir PICTURES gives it: XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (by default ~/.config/), else ~/Pictures. Nullopt without HOME.
// On Windows the shell's Pictures known folder.
std::optional<std::string> pictures_folder();

// Said when pictures_folder() finds none, in the system's own words.
extern const char* const no_pictures_folder;

}  // namespace window
