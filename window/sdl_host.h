// The host of the desktop program: the game in a window, keys from the keyboard, the speaker on
// the sound card, real time. The process ends when the game ends it or the window is closed.
//
// The game's clock is the simulator's (platform/hosting/live_run.h), so that a replay of the run makes
// the same calls at the same times; the waits take real time all the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/host.h"
#include "platform/hosting/live_run.h"
#include "platform/hosting/real_pace.h"
#include "window/monotonic_clock.h"
#include "window/run_outputs.h"
#include "window/event_loop.h"

namespace window {

class SdlHost final : public platform::Host {
public:
    // Runs with `settings`; at the end, what the player changed is remembered in the file at
    // `settings_path`, which held `saved`. `outputs` take the run's keys and trace;
    // `epoch_seconds` is what time reads at the start. `trace_real_time`: the trace is stamped
    // with real time instead of the game's clock.
    SdlHost(const Settings& settings, const Settings& saved, std::optional<std::string> settings_path,
            RunOutputs& outputs, std::int64_t epoch_seconds, bool trace_real_time);

    bool open_display() override;
    void show(const platform::Picture& picture) override { window_.show(picture); }
    std::int64_t now_us() override { return run_.now_us(); }
    std::int64_t trace_clock_us() override { return trace_real_time_ ? clock_.now_us() : run_.now_us(); }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override;
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override;
    void wait_for_key(platform::KeyQueue& queue) override;
    void speaker(int hz) override { window_.speaker(clock_.now_us(), hz); }
    [[noreturn]] void end(int status) override;

private:
    // Closing the window ends the game as EXIT does.
    void end_if_closed();
    [[noreturn]] void finish(int status);

    MonotonicClock clock_;
    EventLoop window_;
    Settings saved_;
    std::optional<std::string> settings_path_;
    RunOutputs& outputs_;
    platform::LiveRun run_;
    platform::RealPace pace_;
    std::int64_t epoch_seconds_;
    bool trace_real_time_;
    std::string display_error_;
};

// The time in the end comment of a replay: "at T ms".
std::string at_ms(std::int64_t us);

// Ends the process at once: what was printed is flushed, nothing else is shut down.
[[noreturn]] void end_process(int status);

}  // namespace window
