// The folders Windows keeps for a user's files, as the shell names them (known folders), in
// UTF-8; nullopt where the shell has none. In portable mode, where a file or folder named
// `portable` stands beside quorbinex.exe (a game on a USB stick), the game keeps everything
// beside itself instead: in that folder, or beside the program where `portable` is a file.
#pragma once

#include <optional>
#include <string>

namespace window {

// Where the settings live: the roaming application data's (%APPDATA%\quorbinex), or the portable
// folder.
std::optional<std::string> settings_folder();

// Where screenshots go: the user's Pictures, or the portable folder.
std::optional<std::string> screenshots_folder();

}  // namespace window
