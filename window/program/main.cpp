// quorbinex: the game in a window on the desktop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/game.h"
#include "platform/hosting/files/process_start.h"
#include "platform/hosting/files/shared_files.h"
#include "platform/hosting/replay/key_script_file.h"
#include "platform/hosting/run/session.h"
#include "window/program/options.h"
#include "window/program/run_outputs.h"
#include "window/program/window_device.h"
#include "window/settings/settings.h"
#include "window/settings/settings_file.h"
#include "window/settings/user_folders.h"

namespace {

constexpr std::string_view partial_suffix = ".partial";

// Held from the start and given back when memory runs out, so that the end (the replay's last
// line, the trace's last bytes, the settings) has room to be written.
constexpr std::size_t reserve_for_the_end = 1 << 20;
constexpr const char* out_of_memory = "out of memory: the game ends";

// A replay that cannot be watched, or an output that cannot be written, stops the program
// before the window opens.
[[noreturn]] void refuse(const std::string& what) {
    const std::string line = "quorbinex: " + what + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::exit(window::usage_status);
}

// Whether two of the files the options name are one, as the simulator refuses them.
std::optional<std::string> shared_file(const window::Options& options) {
    using platform::option_file;
    std::vector<platform::NamedFile> files;
    if (options.replay_path) files.push_back(option_file("--replay", *options.replay_path));
    if (options.resume_path) files.push_back(option_file("--resume", *options.resume_path));
    if (options.record_path) files.push_back(option_file("--record", *options.record_path));
    if (options.trace_path) files.push_back(option_file("--trace", *options.trace_path));
    return platform::shared_file(files);
}

// Where the run's replay goes: --record's file, or for --resume the replay resumed (NAME for
// the NAME.partial a crash left, taken over as it stands).
window::OutputPaths output_paths(const window::Options& options) {
    window::OutputPaths paths{options.record_path, options.trace_path};
    if (!options.resume_path) return paths;
    const std::string& resumed = *options.resume_path;
    paths.replay_taken_over = resumed.size() > partial_suffix.size() && resumed.ends_with(partial_suffix);
    paths.replay =
        paths.replay_taken_over ? resumed.substr(0, resumed.size() - partial_suffix.size()) : resumed;
    return paths;
}

// The first run: watching a replay, resuming one, or a game played from the start.
platform::RunSettings first_run(const window::Options& options,
                                const std::optional<platform::KeyScript>& replay, platform::WallTime epoch) {
    platform::RunSettings run;
    run.epoch = epoch;
    run.trace_real_time = options.trace_real_time;
    if (options.replay_path) {
        run.then = platform::RunSettings::Then::replay;
        run.watched = true;
        run.length = platform::replay_length(*replay);
    } else if (options.resume_path) {
        run.then = platform::RunSettings::Then::live_after_key;
        run.fast_until = platform::replay_length(*replay);
    } else {
        run.then = platform::RunSettings::Then::live;
    }
    return run;
}

// A recorded replay cut short is watched as far as it goes, and says so once the program
// goes on (not before a refusal, which is then the one line).
platform::KeyScript read_replay(const std::string& path, std::optional<std::string>& notice) {
    platform::KeyScriptFile file = platform::read_key_script_file(path);
    notice = std::move(file.notice);
    return std::move(file.script);
}

// A file given alone is a replay to watch: one dropped on the program, or opened with it from
// the file manager, which gives its path as the only argument.
std::vector<const char*> with_a_lone_file_watched(int argc, char** argv) {
    std::vector<const char*> arguments(argv, argv + argc);
    if (argc == 2 && argv[1][0] != '-' && argv[1][0] != '\0')
        arguments.insert(arguments.begin() + 1, "--replay");
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<char[]> reserve(new (std::nothrow) char[reserve_for_the_end]);
    platform::prepare_process();
    const std::vector<const char*> arguments = with_a_lone_file_watched(argc, argv);
    const window::ParsedCommandLine command_line =
        window::parse_options(static_cast<int>(arguments.size()), arguments.data());
    if (const auto* early = std::get_if<window::EarlyExit>(&command_line))
        return window::end_early(*early, stdout, stderr);
    const auto& options = std::get<window::Options>(command_line);
    const std::optional<std::string> settings_path = window::settings_path();
    const window::LoadedSettings saved =
        settings_path ? window::load_settings(*settings_path) : window::LoadedSettings{};
    if (!saved.warning.empty()) std::fprintf(stderr, "quorbinex: %s\n", saved.warning.c_str());
    if (!settings_path) std::fprintf(stderr, "quorbinex: %s\n", window::settings_not_kept);
    const window::Settings settings = window::with_options(saved.settings, options);
    if (const auto shared = shared_file(options)) refuse(*shared);

    std::optional<platform::KeyScript> replay;
    std::unique_ptr<window::RunOutputs> outputs;
    platform::WallTime epoch;
    std::optional<std::string> cut_notice;
    try {
        if (const auto& path = options.replay_path ? options.replay_path : options.resume_path)
            replay = read_replay(*path, cut_notice);
        epoch = platform::run_epoch(replay, platform::wall_clock_now());
        outputs = std::make_unique<window::RunOutputs>(output_paths(options), window::program_and_version(),
                                                       epoch.time_since_epoch().count());
    } catch (const platform::KeyScriptError& error) {
        refuse(error.what());
    } catch (const platform::OutputError& error) {
        refuse(error.what());
    } catch (const std::bad_alloc&) {
        reserve.reset();
        // The files opened so far were removed as they unwound.
        std::fprintf(stderr, "quorbinex: %s\n", out_of_memory);
        return platform::internal_error_status;
    }
    if (cut_notice) std::fprintf(stderr, "quorbinex: %s\n", cut_notice->c_str());

    // Watching a replay changes no setting for the next game.
    std::optional<window::RememberedSettings> remembered;
    if (!options.replay_path) remembered = window::RememberedSettings{saved.settings, settings_path};
    window::WindowDevice device(settings, std::move(remembered));
    platform::Session session(device, replay ? std::move(replay->keys) : std::vector<platform::ScriptedKey>{},
                              first_run(options, replay, epoch), outputs.get(), outputs->tracer());
    platform::RunEnd end{};
    try {
        end = platform::play(session, game::power_on);
    } catch (const std::bad_alloc&) {
        // The game's stack is left; the run ends where it stood, its files written.
        reserve.reset();
        std::fprintf(stderr, "quorbinex: %s\n", out_of_memory);
        end = session.stop_here(platform::EndReason::out_of_memory);
    }
    device.leave(end);
}
