// The window program's command line. Each option is declared once, in options.cpp, with its
// help text; what is not given stays unset, so that the saved settings hold for it.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/hosting/command_line/command_line.h"

namespace window {

// How the picture fills a large window or screen: by whole factors only, or with sharp pixels
// to the full height where whole factors would leave much of it black (scaling.h).
enum class Fit { whole, sharp };

// What draws the scaled picture: SDL's renderer on a graphics card found to be a real one
// (automatic), SDL's renderer whatever draws for it (gpu), or the processor (cpu).
enum class Renderer { automatic, gpu, cpu };

// The renderer's names on the command line and in the settings file.
inline const std::map<std::string, Renderer> renderer_names{
    {"auto", Renderer::automatic}, {"gpu", Renderer::gpu}, {"cpu", Renderer::cpu}};

struct Options {
    std::optional<bool> fullscreen;
    std::optional<int> scale;  // the window's size, in picture sizes
    std::optional<Fit> fit;
    std::optional<Renderer> renderer;
    std::optional<bool> mute;
    std::optional<int> volume;  // 0 to 100
    std::optional<bool> freeze_when_away;
    std::optional<std::string> record_path;  // the replay of this run
    std::optional<std::string> trace_path;
    bool trace_real_time = false;            // --trace-clock real
    std::optional<std::string> replay_path;  // the replay to watch instead of playing
    std::optional<std::string> resume_path;  // the replay (or NAME.partial) to play on from its end
};

// The program ends before the game: help or version (status 0) or a bad command line (2).
struct EarlyExit {
    int status;
    std::string text;  // for standard output when status is 0, for standard error otherwise
};

using ParsedCommandLine = std::variant<Options, EarlyExit>;

// Writes the early exit's text to `out` (status 0) or `err`, and gives the program's status:
// its own, or usage_status with a line on `err` when the text could not all be written (the
// help to a full disk, to /dev/full), as the simulator ends then.
int end_early(const EarlyExit& early, std::FILE* out, std::FILE* err);

using platform::usage_status;

ParsedCommandLine parse_options(int argc, const char* const* argv);

// "quorbinex VERSION", as --version prints it.
std::string program_and_version();

}  // namespace window
