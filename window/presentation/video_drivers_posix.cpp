/*
 * Explains why no window opened from what the environment held, quoting SDL's error unless no
 * display was named.
 */
#include "window/presentation/video_drivers.h"

namespace window {

std::string no_display_reason(const DisplayEnvironment& environment, std::string_view sdl_error) {
    // The named driver itself failed, so unset display variables may not be the cause.
    if (environment.sdl_videodriver) return std::string(sdl_error);
    if (!environment.display && !environment.wayland_display)
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "no display answers (DISPLAY " + environment.display.value_or("unset") + ", WAYLAND_DISPLAY " +
           environment.wayland_display.value_or("unset") + "): " + std::string(sdl_error);
}

}  // namespace window
