#include "sim/runner.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/hosting/key_script.h"
#include "platform/hosting/key_script_file.h"
#include "platform/hosting/output_file.h"
#include "platform/hosting/trace_writer.h"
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
    explicit Recorders(const Options& options) : shots_(options.shots) {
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

    platform::Tracer* tracer() { return tracer_ ? &*tracer_ : nullptr; }

    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) override {
        shots_.waited(from_us, to_us, shown);
        if (video_) video_->waited(from_us, to_us, shown);
    }
    void speaker(std::int64_t at_us, int hz) override {
        if (sound_) sound_->tone(at_us, hz);
        if (video_) video_->speaker(at_us, hz);
    }

    // The files replace their targets all together, once every one of them is complete.
    void finish(std::int64_t end_us, const platform::Picture& last) {
        shots_.finish(last);
        if (sound_) {
            sound_->finish(end_us);
            sound_file_->complete();
        }
        if (trace_file_) trace_file_->complete();
        if (video_) video_->finish(end_us, last);
        shots_.commit();
        if (sound_file_) sound_file_->commit();
        if (trace_file_) trace_file_->commit();
        if (video_) video_->commit();
    }

private:
    ShotSchedule shots_;
    std::optional<platform::OutputFile> sound_file_;
    std::optional<SpeakerRecording> sound_;
    std::optional<platform::OutputFile> trace_file_;
    std::optional<platform::TraceWriter> tracer_;
    std::optional<VideoRecording> video_;
};

// What the simulator is doing, for the message of an internal error.
std::string_view step;

}  // namespace

std::string end_line(const RunEnd& end) { return "end: " + platform::told(end); }

RunEnd run(const Options& options, const GameEntry& game) {
    step = "reading the key script";
    platform::KeyScript script;
    try {
        script = options.key_script_path ? platform::read_key_script_file(*options.key_script_path)
                                         : platform::parse_key_script(options.key_script);
    } catch (const platform::KeyScriptError& error) {
        throw Error((options.key_script_path ? "" : "option --keys: ") + std::string(error.what()));
    }
    HostSettings settings;
    settings.keys = std::move(script.keys);
    if (options.until_ms) settings.until_ms = *options.until_ms;
    settings.epoch_seconds = options.epoch_seconds.value_or(script.epoch_seconds.value_or(0));
    settings.has_display = options.has_display;

    step = "opening the outputs";
    Recorders recorders(options);
    HeadlessHost host(std::move(settings), &recorders);
    platform::attach(host, recorders.tracer());
    std::optional<RunEnd> end;
    step = "running the game";
    try {
        game();
        host.end(0);
    } catch (const RunEnd& ended) {
        end = ended;
    }
    step = "writing the outputs";
    recorders.finish(end->at.time_since_epoch().count(), platform::machine().picture);
    return *end;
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
