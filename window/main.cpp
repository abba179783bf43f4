// quorbinex: the game in a window on the desktop.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/game.h"
#include "platform/hosting/key_script_file.h"
#include "platform/hosting/process_start.h"
#include "platform/hosting/run.h"
#include "platform/hosting/shared_files.h"
#include "platform/machine.h"
#include "window/options.h"
#include "window/run_outputs.h"
#include "window/settings.h"
#include "window/settings_file.h"
#include "window/window_device.h"

namespace {

// Whole seconds; the fraction is cut off.
std::int64_t wall_clock_seconds() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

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
    // Only the options that were given enter the list, so an absent path can never clash with
    // another.
    std::vector<platform::NamedFile> files;
    if (options.replay_path) files.push_back(option_file("--replay", *options.replay_path));
    if (options.record_path) files.push_back(option_file("--record", *options.record_path));
    if (options.trace_path) files.push_back(option_file("--trace", *options.trace_path));
    return platform::shared_file(files);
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
    platform::prepare_process();
    const std::vector<const char*> arguments = with_a_lone_file_watched(argc, argv);
    const window::ParsedCommandLine command_line =
        window::parse_options(static_cast<int>(arguments.size()), arguments.data());
    if (const auto* early = std::get_if<window::EarlyExit>(&command_line)) {
        std::fputs(early->text.c_str(), early->status == 0 ? stdout : stderr);
        return early->status;
    }
    const auto& options = std::get<window::Options>(command_line);
    const std::optional<std::string> settings_path = window::settings_path();
    const window::LoadedSettings saved =
        settings_path ? window::load_settings(*settings_path) : window::LoadedSettings{};
    if (!saved.warning.empty()) std::fprintf(stderr, "quorbinex: %s\n", saved.warning.c_str());
    if (!settings_path) std::fprintf(stderr, "quorbinex: %s\n", window::settings_not_kept);
    const window::Settings settings = window::with_options(saved.settings, options);
    const std::int64_t epoch_seconds = wall_clock_seconds();
    if (const auto shared = shared_file(options)) refuse(*shared);

    std::optional<platform::KeyScript> replay;
    std::unique_ptr<window::RunOutputs> outputs;
    try {
        if (options.replay_path) replay = platform::read_key_script_file(*options.replay_path);
        outputs =
            std::make_unique<window::RunOutputs>(window::OutputPaths{options.record_path, options.trace_path},
                                                 window::program_and_version(), epoch_seconds);
    } catch (const platform::KeyScriptError& error) {
        refuse(error.what());
    } catch (const platform::OutputError& error) {
        refuse(error.what());
    }

    // Watching a replay changes no setting for the next game.
    platform::RunSettings run_settings;
    run_settings.epoch = platform::WallTime{std::chrono::seconds{epoch_seconds}};
    run_settings.trace_real_time = options.trace_real_time;
    run_settings.watched = true;
    std::optional<window::RememberedSettings> remembered;
    if (replay) {
        if (replay->epoch_seconds)
            run_settings.epoch = platform::WallTime{std::chrono::seconds{*replay->epoch_seconds}};
        run_settings.replay = std::move(replay->keys);
    } else {
        remembered = window::RememberedSettings{saved.settings, settings_path};
    }
    window::WindowDevice device(settings, std::move(remembered));
    platform::Run run(device, std::move(run_settings), outputs.get());
    platform::attach(run, outputs->tracer());
    game::reset_state();
    game::main();
    // The game ends only through EXIT; a return ends as returning from a C main would.
    run.end(0);
}
