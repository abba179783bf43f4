/*
 * Looks up the environment afresh on each call; an empty XDG_CONFIG_HOME fails the '/' test and
 * HOME decides.
 */
#include "window/settings/config_home.h"

#include <cstdlib>

namespace window {

std::optional<std::string> config_home() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return config;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config";
    return std::nullopt;
}

}  // namespace window
