#include "window/presentation/video_drivers.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace window {

namespace {

// Drivers that open no window anyone could see (evdev is the dummy driver with evdev's input).
constexpr std::array<std::string_view, 3> invisible_drivers{"offscreen", "dummy", "evdev"};

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return value;
}

// Without either variable Wayland's client library can find no compositor, and says so on
// standard error; the game says it once, in its own words.
bool wayland_reachable(const DisplayEnvironment& environment) {
    return environment.wayland_display || environment.xdg_runtime_dir;
}

}  // namespace

DisplayEnvironment display_environment() {
    return {variable("SDL_VIDEODRIVER"), variable("DISPLAY"), variable("WAYLAND_DISPLAY"),
            variable("XDG_RUNTIME_DIR")};
}

std::optional<std::string> display_drivers(std::span<const std::string_view> compiled,
                                           const DisplayEnvironment& environment) {
    if (environment.sdl_videodriver) return std::nullopt;
    std::string drivers;
    for (const std::string_view driver : compiled) {
        if (std::ranges::find(invisible_drivers, driver) != invisible_drivers.end()) continue;
        if (driver == "wayland" && !wayland_reachable(environment)) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    return drivers;
}

}  // namespace window
