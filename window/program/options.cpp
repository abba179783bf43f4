/*
 * Turns the program's arguments into Options, or into an early exit with its text and status.
 * parse_options declares the options to a CommandLine, has it read the arguments, and passes what
 * was given through options_of, which checks the values and fills the fields. A CommandLineError
 * on the way becomes an exit too, so main has a single variant to look at. When that holds an
 * exit, end_early writes the text and settles the status main returns.
 */
#include "window/program/options.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosting/command_line/command_line.h"
#include "platform/hosting/command_line/help_layout.h"
#include "platform/hosting/command_line/option_values.h"
#include "platform/hosting/replay/game_keys.h"
#include "platform/hosting/replay/key_script_file.h"
#include "window/input/key_map.h"

namespace window {

namespace {

using platform::help_names_width;
using platform::help_width;
using platform::wrapped;

constexpr const char* program = "quorbinex";

// The words --fit is looked up by. declare spells them out again in its help, so a new one goes in
// both places.
const std::map<std::string, Fit, std::less<>> fit_names{{"whole", Fit::whole}, {"sharp", Fit::sharp}};
const std::map<std::string, bool, std::less<>> trace_clock_is_real{{"virtual", false}, {"real", true}};

// Every option the program takes: adding one is a line here, its check in options_of and a field
// in Options.
void declare(platform::CommandLine& line) {
    line.flag("--fullscreen", "start in full screen");
    line.flag("--window", "start in a window");
    line.apart("--fullscreen", "--window");
    line.option("--scale", "N", "the window's size in picture sizes (1 to 8)");
    line.option("--fit", "whole|sharp",
                "sharp (the default): fill the height where whole factors leave a quarter black");
    // These three words are typed by hand, while options_of looks the value up in renderer_names;
    // the two have to agree.
    line.option(
        "--renderer", "auto|gpu|cpu",
        "auto (the default): the graphics card scales the picture where there is a real one, else the "
        "processor; gpu: SDL's renderer even where it draws in software; cpu: the processor");
    line.flag("--mute", "no sound, for this run and the next ones");
    line.flag("--unmute", "undoes --mute, for this run and the next ones");
    line.apart("--mute", "--unmute");
    line.flag("--no-freeze", "keep playing while the window has no focus or is minimised");
    line.option("--volume", "N", "the sound's volume (0 to 100); the sound back unless --mute is given");
    line.option(
        "--record", "FILE",
        "write the replay of this run to FILE as it goes (a key script: quorbinex-sim --keys-file FILE "
        "repeats the run), into FILE.partial until the run ends");
    line.option(
        "--trace", "FILE",
        "write every call the game makes to FILE, one JSON object a line, as quorbinex-sim --trace does");
    line.option(
        "--trace-clock", "CLOCK",
        "what the trace's t counts: virtual (the default), the game's clock, so that the trace equals "
        "the simulator's of the replay; or real, the real time since the start");
    // The limits come from the reader's own constants, so the help follows them; the division
    // drops any part of a MiB.
    line.option(
        "--replay", "FILE",
        "watch the replay in FILE (a key script of at most " +
            std::to_string(platform::longest_key_script_bytes / (1024 * 1024)) + " MiB and " +
            std::to_string(platform::most_key_presses) +
            " presses) instead of playing, with a video player's keys (below); Esc stops watching and "
            "ends the program with status 1; Enter takes the game over from there, and --record "
            "then keeps the replay's keys and the player's");
    line.option(
        "--resume", "FILE",
        "play on from where the replay in FILE (or a NAME.partial a crash left) ends: it runs there at "
        "full speed, stands still until a key, then goes on live, recorded into the same replay");
    // output_paths in main puts the resumed file in place of --record's, so a --record given as
    // well would be lost.
    line.apart("--resume", "--record");
    // With both, main would read the --replay file and yet send the recording to the --resume
    // file.
    line.apart("--resume", "--replay");
}

// The values, checked once the line is known to be of the right form.
Options options_of(const platform::GivenOptions& given) {
    Options options;
    if (given.has("--fullscreen")) options.fullscreen = true;
    // Tested after --fullscreen, so it would win if both got here; declare sets the two apart.
    if (given.has("--window")) options.fullscreen = false;
    // The bounds stand in declare's help text as well; change them together.
    if (const auto scale = given.value("--scale"))
        options.scale = static_cast<int>(platform::whole_number("--scale", *scale, 1, 8, "size"));
    if (const auto fit = given.value("--fit"))
        options.fit = platform::one_of("--fit", *fit, "fit", fit_names);
    if (const auto renderer = given.value("--renderer"))
        options.renderer = platform::one_of("--renderer", *renderer, "renderer", renderer_names);
    if (given.has("--mute")) options.mute = true;
    if (given.has("--unmute")) options.mute = false;
    // Only ever set to false: without the flag the field stays unset and the saved setting holds.
    if (given.has("--no-freeze")) options.freeze_when_away = false;
    // Leaves mute alone, so a volume given without --mute or --unmute can still be told from one
    // given with them.
    if (const auto volume = given.value("--volume"))
        options.volume = static_cast<int>(platform::whole_number("--volume", *volume, 0, 100, "volume"));
    options.record_path = given.value("--record");
    options.trace_path = given.value("--trace");
    if (const auto clock = given.value("--trace-clock"))
        options.trace_real_time = platform::one_of("--trace-clock", *clock, "clock", trace_clock_is_real);
    options.replay_path = given.value("--replay");
    options.resume_path = given.value("--resume");
    return options;
}

// The game's keys, a line each, in the options' two columns.
std::string game_keys_table() {
    std::string table = "The game's keys:\n";
    for (const platform::GameKeyUse& use : platform::game_key_uses) {
        std::string line = "  " + std::string(use.defaults);
        // Pads a short name with spaces up to the second column; a name longer than the column
        // would be cut.
        line.resize(help_names_width, ' ');
        table += line + std::string(use.does) + "\n";
    }
    return table;
}

std::string footer() {
    // The table ends its own lines, so this newline leaves a blank one; only the sentences after
    // it are wrapped.
    return game_keys_table() + "\n" +
           wrapped(std::string("In the window: ") + fullscreen_keys + " switch to full screen and back; " +
                       screenshot_keys + " save a screenshot in the pictures folder.",
                   help_width) +
           "\n" +
           wrapped(
               "Watching a replay: Space pauses and plays on; . the next frame; Left and Right 5 s "
               "back and on, Down and Up 60 s; Home the start, End the last moment; [ and ] slower "
               "and faster, Backspace 1x; Enter takes over; Esc stops.",
               help_width);
}

}  // namespace

int end_early(const EarlyExit& early, std::FILE* out, std::FILE* err) {
    std::FILE* to = early.status == 0 ? out : err;
    // Cleared first, so that a failure which sets no errno isn't explained by an older one.
    errno = 0;
    // The flush brings out a failure that buffering would hide until after the status was chosen,
    // such as a full disk.
    const bool written = std::fputs(early.text.c_str(), to) >= 0 && std::fflush(to) == 0;
    // Text for standard error that fails has nowhere else to be reported, so its own status
    // stands.
    if (written || to == err) return early.status;
    // Kept before fprintf, which may change errno. At 0 the message ends after "standard output",
    // with no colon or reason.
    const int error = errno;
    std::fprintf(err, "%s: cannot write to standard output%s%s\n", program, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return usage_status;
}

std::string program_and_version() { return std::string(program) + " " + QUORBINEX_VERSION; }

ParsedCommandLine parse_options(int argc, const char* const* argv) {
    platform::CommandLine line(program, "QUORBINEX: bounce the ball back with the box.");
    declare(line);
    line.footer(footer());
    // Skips the program's name. With argc 0 there is none, and both ends are argv, which gives an
    // empty list.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        const platform::GivenOptions given = line.read(args);
        // Comes before the help and version checks, so a value refused here ends in the usage
        // error even when --help was given too. Help in turn goes before version.
        Options options = options_of(given);
        if (given.help) return EarlyExit{0, line.help()};
        if (given.version) return EarlyExit{0, program_and_version() + "\n"};
        return options;
    } catch (const platform::CommandLineError& error) {
        return EarlyExit{usage_status, std::string(program) + ": " +
                                           platform::with_help_pointer(program, error.what()) + "\n"};
    }
}

}  // namespace window
