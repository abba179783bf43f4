#include "sim/runner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/hosting/files/output_file.h"
#include "platform/hosting/files/trace_writer.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/replay/key_script_file.h"
#include "platform/hosting/run/session.h"
#include "platform/machine.h"
#include "sim/cpu_limit.h"
#include "sim/error.h"
#include "sim/shared_files.h"
#include "sim/shot_schedule.h"
#include "sim/speaker_recording.h"
#include "sim/stop_signals.h"
#include "sim/video_recording.h"

namespace sim {

namespace {

// Everything the run leaves behind besides its last line.
class Recorders final : public HostObserver {
public:
    // `asked_ms`: how far the run asks the game's clock to go, for the processor-time bound.
    Recorders(const Options& options, std::int64_t asked_ms) : shots_(options.shots), asked_ms_(asked_ms) {
        if (options.wav_path) {
            sound_file_.emplace(*options.wav_path, "sound");
            sound_.emplace(*sound_file_);
        }
        if (options.trace_path) {
            trace_file_.emplace(*options.trace_path, "trace");
            tracer_.emplace(*trace_file_);
        }
        if (options.video_path) video_.emplace(options);
    }

    // Points into this object, which therefore has to outlive the game's calls.
    platform::Tracer* tracer() { return tracer_ ? &*tracer_ : nullptr; }

    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) override {
        shots_.waited(from_us, to_us, shown);
        game_clock_reached(std::min(to_us / 1000, asked_ms_));
        if (video_) video_->waited(from_us, to_us, shown);
    }
    void speaker(std::int64_t at_us, int hz) override {
        if (sound_) sound_->tone(at_us, hz);
        if (video_) video_->speaker(at_us, hz);
    }

    // The files replace their targets all together, once every one of them is complete, or
    // none of them does.
    void finish(std::int64_t end_us, const platform::Picture& last) {
        shots_.finish(last);
        if (sound_) sound_->finish(end_us);
        if (video_) video_->finish(end_us, last);
        std::vector<platform::OutputFile*> files = shots_.files();
        if (sound_file_) files.push_back(&*sound_file_);
        if (trace_file_) files.push_back(&*trace_file_);
        if (video_) files.push_back(&video_->file());
        platform::OutputFile::commit_together(files);
    }

private:
    ShotSchedule shots_;
    std::int64_t asked_ms_;
    std::optional<platform::OutputFile> sound_file_;
    std::optional<SpeakerRecording> sound_;
    std::optional<platform::OutputFile> trace_file_;
    std::optional<platform::TraceWriter> tracer_;
    std::optional<VideoRecording> video_;
};

// A recorded replay cut short plays as far as it goes, and says so.
platform::KeyScript key_script_of_file(const std::string& path) {
    platform::KeyScriptFile file = platform::read_key_script_file(path);
    if (file.notice) std::cerr << "quorbinex-sim: " << *file.notice << '\n';
    return std::move(file.script);
}

// How far a run asks the game's clock to go: to its last key, or to --until. A small script can
// make the game's clock run for days (the credits again and again) with no key after the first
// moments; a long game's keys go on as long as it does.
std::int64_t asked_ms(const platform::KeyScript& script, const Options& options) {
    const std::int64_t last_key_ms = script.keys.empty() ? 0 : script.keys.back().at_ms;
    return std::max(last_key_ms, options.until_ms.value_or(0));
}

// What the simulator is doing, for the message of an internal error.
std::string_view step;

}  // namespace

std::string end_line(const RunEnd& end) { return "end: " + platform::told(end); }

RunEnd run(const Options& options, const GameEntry& game) {
    step = "reading the key script";
    platform::KeyScript script;
    try {
        script = options.key_script_path ? key_script_of_file(*options.key_script_path)
                                         : platform::parse_key_script(options.key_script);
    } catch (const platform::KeyScriptError& error) {
        throw Error((options.key_script_path ? "" : "option --keys: ") + std::string(error.what()));
    }
    HostSettings settings;
    if (options.until_ms) settings.until_ms = *options.until_ms;
    settings.epoch_seconds = options.epoch_seconds.value_or(script.epoch_seconds.value_or(0));

    step = "opening the outputs";
    Recorders recorders(options, asked_ms(script, options));
    HeadlessDevice device(options.has_display, &recorders);
    platform::Session session(device, std::move(script.keys), run_settings(settings), nullptr,
                              recorders.tracer());
    step = "running the game";
    const RunEnd end = platform::play(session, game);
    step = "writing the outputs";
    recorders.finish(end.at.time_since_epoch().count(), platform::machine().picture);
    return end;
}

int run_program(std::span<const std::string_view> args, const GameEntry& game, std::ostream& out,
                std::ostream& err) {
    catch_stop_signals();
    step = "reading the options";
    try {
        const Options options = parse_options(args);
        if (options.help) {
            out << usage();
        } else if (options.version) {
            out << program_and_version() << '\n';
        } else {
            refuse_shared_files(options);
            limit_cpu_time(options.cpu_limit_seconds);
            // A video on standard output leaves it no room for the end line.
            std::ostream& end_out = options.video_path == "-" ? err : out;
            end_out << end_line(run(options, game)) << '\n';
        }
        errno = 0;
        out.flush();
        if (!out) {
            // What the run wrote is in place, but a caller reading the end line would not know.
            err << "quorbinex-sim: cannot write the end line to standard output"
                << (errno ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
            return 2;
        }
        return 0;
    } catch (const Error& error) {
        err << "quorbinex-sim: " << error.what() << '\n';
        return 2;
    } catch (const platform::OutputError& error) {
        err << "quorbinex-sim: " << error.what() << '\n';
        return 2;
    } catch (const std::exception& error) {
        // Out of memory, say: neither a mistake of the caller's (2) nor the game's EXIT (1).
        err << "quorbinex-sim: internal error while " << step << ": " << error.what() << '\n';
        return internal_error_status;
    }
}

}  // namespace sim
