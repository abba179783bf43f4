// The folder of the user's configuration as the XDG base directory rule gives it:
// $XDG_CONFIG_HOME where that is an absolute path (a relative one is to be ignored), else
// $HOME/.config; nullopt when neither says.
#pragma once

#include <optional>
#include <string>

namespace window {

std::optional<std::string> config_home();

}  // namespace window
