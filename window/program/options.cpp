#include "window/program/options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/hosting/replay/game_keys.h"
#include "platform/hosting/replay/key_script_file.h"
#include "window/input/key_map.h"

namespace window {

namespace {

constexpr const char* program = "quorbinex";

// --help fits a terminal of 80 columns: the options' names in the first 28, then their words.
constexpr std::size_t names_width = 28;
constexpr std::size_t help_width = 79;

// `text` broken between words into lines of at most `width` characters where the words allow.
std::string wrapped(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string out, line, word;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

// CLI11's own layout, with each description wrapped, and what an option cannot go with said in
// words instead of after its name.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_size() != 0 && !option->get_type_name().empty()
                   ? " " + option->get_type_name()
                   : "";
    }

    std::string make_option_desc(const CLI::Option* option) const override {
        std::string description = option->get_description();
        for (const CLI::Option* excluded : option->get_excludes())
            description += "; not with " + excluded->get_name();
        return wrapped(description, help_width - names_width);
    }
};

const std::map<std::string, Fit> fit_names{{"whole", Fit::whole}, {"sharp", Fit::sharp}};

// Every option the program takes: adding one is a line here and a field in Options.
void declare(CLI::App& app, Options& options) {
    const auto full_screen = [&] { options.fullscreen = true; };
    const auto in_a_window = [&] { options.fullscreen = false; };
    app.add_flag_callback("--fullscreen", full_screen, "start in full screen");
    app.add_flag_callback("--window", in_a_window, "start in a window");
    app.add_option("--scale", options.scale, "the window's size in picture sizes (1 to 8)")
        ->type_name("N")
        ->check(CLI::Range(1, 8).description(""));
    app.add_option_function<std::string>(
           "--fit", [&](const std::string& fit) { options.fit = fit_names.at(fit); },
           "sharp (the default): fill the height where whole factors leave a quarter black")
        ->type_name("whole|sharp")
        ->check(CLI::IsMember(fit_names).description(""));
    app.add_option_function<std::string>(
           "--renderer", [&](const std::string& renderer) { options.renderer = renderer_names.at(renderer); },
           "auto (the default): the graphics card scales the picture where there is a real one, else the "
           "processor; gpu: SDL's renderer even where it draws in software; cpu: the processor")
        ->type_name("auto|gpu|cpu")
        ->check(CLI::IsMember(renderer_names).description(""));
    auto* mute = app.add_flag_callback(
        "--mute", [&] { options.mute = true; }, "no sound, for this run and the next ones");
    app.add_flag_callback(
           "--unmute", [&] { options.mute = false; }, "undoes --mute, for this run and the next ones")
        ->excludes(mute);
    app.add_flag_callback(
        "--no-freeze", [&] { options.freeze_when_away = false; },
        "keep playing while the window has no focus or is minimised");
    app.add_option("--volume", options.volume,
                   "the sound's volume (0 to 100); the sound back unless --mute is given")
        ->type_name("N")
        ->check(CLI::Range(0, 100).description(""));
    auto* record = app.add_option("--record", options.record_path,
                                  "write the replay of this run to FILE as it goes (a key script: "
                                  "quorbinex-sim --keys-file FILE repeats the run), into FILE.partial until "
                                  "the run ends")
                       ->type_name("FILE");
    app.add_option("--trace", options.trace_path,
                   "write every call the game makes to FILE, one JSON object a line, as "
                   "quorbinex-sim --trace does")
        ->type_name("FILE");
    app.add_option_function<std::string>(
           "--trace-clock", [&](const std::string& clock) { options.trace_real_time = clock == "real"; },
           "what the trace's t counts: virtual (the default), the game's clock, so that the trace equals "
           "the simulator's of the replay; or real, the real time since the start")
        ->type_name("CLOCK")
        ->check(CLI::IsMember({"virtual", "real"}).description(""));
    app.add_option(
           "--replay", options.replay_path,
           "watch the replay in FILE (a key script of at most " +
               std::to_string(platform::longest_key_script_bytes / (1024 * 1024)) + " MiB and " +
               std::to_string(platform::most_key_presses) +
               " presses) instead of playing, with a video player's keys (below); Esc stops watching and "
               "ends the program with status 1; Enter takes the game over from there, and --record "
               "then keeps the replay's keys and the player's")
        ->type_name("FILE");
    app.add_option("--resume", options.resume_path,
                   "play on from where the replay in FILE (or a NAME.partial a crash left) ends: it runs "
                   "there at full speed, stands still until a key, then goes on live, recorded into the "
                   "same replay")
        ->type_name("FILE")
        ->excludes(record)
        ->excludes("--replay");
}

std::string usage_of(const CLI::App& app) { return app.help(); }

// The game's keys, a line each, in the options' two columns.
std::string game_keys_table() {
    std::string table = "The game's keys:\n";
    for (const platform::GameKeyUse& use : platform::game_key_uses) {
        std::string line = "  " + std::string(use.defaults);
        line.resize(names_width, ' ');
        table += line + std::string(use.does) + "\n";
    }
    return table;
}

}  // namespace

int end_early(const EarlyExit& early, std::FILE* out, std::FILE* err) {
    std::FILE* to = early.status == 0 ? out : err;
    errno = 0;
    const bool written = std::fputs(early.text.c_str(), to) >= 0 && std::fflush(to) == 0;
    if (written || to == err) return early.status;
    const int error = errno;
    std::fprintf(err, "%s: cannot write to standard output%s%s\n", program, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return usage_status;
}

std::string program_and_version() { return std::string(program) + " " + QUORBINEX_VERSION; }

ParsedCommandLine parse_options(int argc, const char* const* argv) {
    Options options;
    CLI::App app{"QUORBINEX: bounce the ball back with the box.", program};
    app.set_version_flag("--version", program_and_version(), "show the version");
    app.set_help_flag("-h,--help", "show this text");
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(names_width);
    app.footer(game_keys_table() + "\n" +
               wrapped(std::string("In the window: ") + fullscreen_keys +
                           " switch to full screen and back; " + screenshot_keys +
                           " save a screenshot in the pictures folder.",
                       help_width) +
               "\n" +
               wrapped("Watching a replay: Space pauses and plays on; . the next frame; Left and Right 5 s "
                       "back and on, Down and Up 60 s; Home the start, End the last moment; [ and ] slower "
                       "and faster, Backspace 1x; Enter takes over; Esc stops.",
                       help_width));
    declare(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return EarlyExit{0, usage_of(app)};
    } catch (const CLI::CallForVersion& version) {
        return EarlyExit{0, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return EarlyExit{usage_status,
                         std::string(program) + ": " + error.what() + " (see " + program + " --help)\n"};
    }
    return options;
}

}  // namespace window
