// quorbinex: the game in a window on the desktop.
#include <cstdio>
#include <variant>

#include "game/game.h"
#include "platform/machine.h"
#include "window/options.h"
#include "window/sdl_host.h"
#include "window/settings.h"
#include "window/settings_file.h"

int main(int argc, char** argv) {
    const window::ParsedCommandLine command_line = window::parse_options(argc, argv);
    if (const auto* early = std::get_if<window::EarlyExit>(&command_line)) {
        std::fputs(early->text.c_str(), early->status == 0 ? stdout : stderr);
        return early->status;
    }
    const std::optional<std::string> settings_path = window::settings_path();
    const window::LoadedSettings saved =
        settings_path ? window::load_settings(*settings_path) : window::LoadedSettings{};
    if (!saved.warning.empty()) std::fprintf(stderr, "quorbinex: %s\n", saved.warning.c_str());
    window::SdlHost host(window::with_options(saved.settings, std::get<window::Options>(command_line)),
                         saved.settings, settings_path);
    platform::attach(host);
    game::reset_state();
    game::main();
    // The game ends only through EXIT; a return ends as returning from a C main would.
    host.end(0);
}
