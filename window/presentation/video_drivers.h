// Which of SDL's video drivers may open the game's window. SDL falls back on drivers that draw
// into memory (offscreen, dummy) when no display is found, which would leave the game running
// where nobody sees it; those are used only when SDL_VIDEODRIVER names them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace window {

struct DisplayEnvironment {
    std::optional<std::string> sdl_videodriver, display, wayland_display, xdg_runtime_dir;
};

DisplayEnvironment display_environment();

// The drivers to try, for SDL's video driver hint; nullopt when SDL_VIDEODRIVER chooses. Of
// `compiled` (SDL's, in its order of preference), those that show a display to a person.
std::optional<std::string> display_drivers(std::span<const std::string_view> compiled,
                                           const DisplayEnvironment& environment);

// Why no window could be opened when every driver failed with `sdl_error`.
std::string no_display_reason(const DisplayEnvironment& environment, std::string_view sdl_error);

}  // namespace window
