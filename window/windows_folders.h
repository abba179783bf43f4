// The folders Windows keeps for a user's files, as the shell names them (known folders), in
// UTF-8; nullopt where the shell has none.
#pragma once

#include <optional>
#include <string>

namespace window {

// Roaming application data (%APPDATA%): where the settings live.
std::optional<std::string> application_data_folder();

// The user's Pictures: where screenshots go.
std::optional<std::string> pictures_known_folder();

}  // namespace window
