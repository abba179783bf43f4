/*
 * Lays the command line's options over the saved settings; an option that was not given leaves the
 * saved value alone.
 */
#include "window/settings.h"

#include "platform/drawing/picture.h"

namespace window {

Settings with_options(Settings saved, const Options& options) {
    if (options.fullscreen) saved.fullscreen = *options.fullscreen;
    if (options.scale) {
        // A scale of 2 gives 1280 by 960.
        saved.window_width = platform::screen_width * *options.scale;
        saved.window_height = platform::screen_height * *options.scale;
    }
    if (options.fit) saved.fit = *options.fit;
    if (options.renderer) saved.renderer = *options.renderer;
    // Presence is what is tested, so a given false still replaces a saved true.
    if (options.mute) saved.mute = *options.mute;
    if (options.freeze_when_away) saved.freeze_when_away = *options.freeze_when_away;
    if (options.volume) saved.volume = *options.volume;
    return saved;
}

}  // namespace window
