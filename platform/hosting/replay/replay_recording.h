// A replay as it is recorded: the key script of a live run, in the simulator's own format, so
// that `quorbinex-sim --keys-file FILE` repeats the run and a person can read and edit it. It
// grows a whole line at a time, and after each line it is a valid replay of the run so far. It
// holds no more presses than a script may: past them, a comment says where it stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/run/live_run.h"

namespace platform {

// How a recorded replay's first line begins, and its last line, which a run that ended writes.
inline constexpr std::string_view replay_first_words = "# QUORBINEX replay, recorded by ";
inline constexpr std::string_view replay_end_words = "# end: ";

class ReplayRecording final : public KeyLog {
public:
    // `program` is the program and its version, for the first comment; `epoch_seconds` what
    // time read at the start of the run. `on_line` receives each line as it is added (a file,
    // the page), and the recording keeps none of them, so that a session of any length costs it
    // no memory.
    ReplayRecording(std::string_view program, std::int64_t epoch_seconds,
                    std::function<void(std::string_view line)> on_line);

    void typed(std::int64_t at_ms, std::span<const ScriptedKey> keys) override;
    // A line of its own at least once a second of the game's clock, so that a replay cut by a
    // crash still says how far the run got.
    void reached(std::int64_t at_ms) override;
    // The run is over at `at_ms`; a last comment says how (`how`: "exit 1 at 5230 ms", say).
    void ended(std::int64_t at_ms, std::string_view how);

private:
    // The clock came to `at_ms`: a line with no key, which only moves the script's time.
    void mark(std::int64_t at_ms);
    void add(std::string line);

    std::int64_t last_ms_ = 0;
    std::int64_t presses_ = 0;
    bool full_ = false;  // holds the most presses a script may
    std::function<void(std::string_view)> on_line_;
};

}  // namespace platform
