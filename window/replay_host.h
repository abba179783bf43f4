// The host that shows a replay (quorbinex --replay FILE): the game in the window, its keys from
// the replay, typed at their times on the game's clock, which runs in real time here, as it did
// when the replay was recorded. Any key the watcher types stops watching and ends the program
// as EXIT does; so does closing the window. When the replay has no key left for a game that
// waits for one, its last picture stays until then.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/key_queue.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/real_pace.h"
#include "platform/hosting/script_player.h"
#include "window/monotonic_clock.h"
#include "window/run_outputs.h"
#include "window/event_loop.h"

namespace window {

class ReplayHost final : public platform::Host, private platform::ScriptClock {
public:
    // `epoch_seconds`: what time reads at the start when the replay does not say.
    ReplayHost(const Settings& settings, platform::KeyScript replay, RunOutputs& outputs,
               std::int64_t epoch_seconds, bool trace_real_time);

    bool open_display() override;
    void show(const platform::Picture& picture) override { window_.show(picture); }
    std::int64_t now_us() override { return now_us_; }
    std::int64_t trace_clock_us() override { return trace_real_time_ ? clock_.now_us() : now_us_; }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override;
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override {
        player_.wait_until(until_us, queue);
    }
    void wait_for_key(platform::KeyQueue& queue) override;
    void speaker(int hz) override { window_.speaker(clock_.now_us(), hz); }
    [[noreturn]] void end(int status) override;

private:
    // Waits in real time, until the watcher types a key or closes the window.
    void pass_until(std::int64_t until_us) override;
    void stop_if_asked();
    [[noreturn]] void stop(std::string_view how);

    MonotonicClock clock_;
    EventLoop window_;
    RunOutputs& outputs_;
    std::int64_t epoch_seconds_;
    bool trace_real_time_;
    std::int64_t now_us_ = 0;
    platform::RealPace pace_;
    platform::KeyQueue watcher_keys_;
    platform::ScriptPlayer player_;
    std::string display_error_;
};

}  // namespace window
