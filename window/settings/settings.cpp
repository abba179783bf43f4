#include "window/settings/settings.h"

#include "platform/drawing/picture.h"

namespace window {

Settings with_options(Settings saved, const Options& options) {
    if (options.fullscreen) saved.fullscreen = *options.fullscreen;
    if (options.scale) {
        saved.window_width = platform::screen_width * *options.scale;
        saved.window_height = platform::screen_height * *options.scale;
    }
    if (options.fit) saved.fit = *options.fit;
    if (options.renderer) saved.renderer = *options.renderer;
    if (options.mute) saved.mute = *options.mute;
    if (options.freeze_when_away) saved.freeze_when_away = *options.freeze_when_away;
    if (options.volume) saved.volume = *options.volume;
    // A volume asked for is a volume to be heard, as the README promises; with --mute beside it,
    // it is the volume for when the sound comes back.
    if (options.volume && !options.mute) saved.mute = false;
    return saved;
}

}  // namespace window
