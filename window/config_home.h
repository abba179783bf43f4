// The folder of the user's configuration as the XDG base directory rule gives it:
// $XDG_CONFIG_HOME where that is an absolute path (a relative one is to be ignored), else
// $HOME/.config; nullopt when neither says.
#pragma once

#include <optional>
#include <string>

namespace window {

std::optional<std::string> config_home();

// The one line said at start when the settings cannot be kept, for want of the folder.
inline constexpr const char* settings_not_kept =
    "neither HOME nor an absolute XDG_CONFIG_HOME is set: the settings are not kept";

}  // namespace window
