// The simulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ShotRequest {
    std::optional<std::int64_t> at_ms;  // none: at the end of the run
    std::string path;
};

// The part of the game clock a video shows: from `from_ms` until just before `to_ms` (none:
// the end of the run).
struct VideoSpan {
    std::int64_t from_ms = 0;
    std::optional<std::int64_t> to_ms;
};

struct Options {
    std::string key_script;
    std::optional<std::string> key_script_path;
    std::optional<std::string> trace_path;
    std::optional<std::string> wav_path;
    std::vector<ShotRequest> shots;
    std::optional<std::string> video_path;
    std::optional<VideoSpan> video_span;
    std::optional<int> video_scale;  // none: the format's own
    std::optional<std::int64_t> until_ms;
    std::optional<std::int64_t> epoch_seconds;  // none: the key script's, or 0
    bool has_display = true;
    // Processor time the run may use, in seconds; 0 for no bound.
    std::int64_t cpu_limit_seconds = 20;
    bool help = false;
    bool version = false;
};

// The arguments after the program's name. Throws sim::Error naming a bad option or value.
Options parse_options(std::span<const std::string_view> args);

// The text --help prints.
std::string_view usage();

// What --version prints, without its line break.
std::string program_and_version();

}  // namespace sim
