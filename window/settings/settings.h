// What the player chooses for the window program: kept between runs (settings_file.h), and
// overridden for one run by the command line.
#pragma once

#include <vector>

#include "window/input/own_keys.h"
#include "window/program/options.h"

namespace window {

struct Settings {
    bool fullscreen = false;
    int window_width = 0;  // 0: chosen from the desktop's size at start
    int window_height = 0;
    Fit fit = Fit::sharp;
    Renderer renderer = Renderer::automatic;
    int volume = 100;  // 0 to 100
    bool mute = false;
    // The game stands still while its window has no focus or is minimised.
    bool freeze_when_away = true;
    // Only ever set in the file by hand: the program reads them and never writes them.
    std::vector<OwnKey> own_keys{};

    bool operator==(const Settings&) const = default;
};

// The settings for this run: `saved`, with what the command line gives in their place.
Settings with_options(Settings saved, const Options& options);

}  // namespace window
