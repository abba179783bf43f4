// The one run of the game that every program makes, over a device of its own (device.h): the
// game's clock, the keys let in live or played from a replay, the waits paced against real
// time, what `time` and the trace read, the record that the keys and the end go to, and how the
// run ends.
//
// The game's clock is the simulator's (live_run.h), so that a replay of a live run makes the
// same calls at the same times and reads the same `time`; watched or simulated, a replay runs
// the same clock. Only the waits take real time, as the device sleeps.
#pragma once

#include <optional>
#include <vector>

#include "platform/clocks.h"
#include "platform/host.h"
#include "platform/hosting/device.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/live_run.h"
#include "platform/hosting/real_pace.h"
#include "platform/hosting/run_end.h"
#include "platform/hosting/run_limits.h"
#include "platform/hosting/scripted_keyboard.h"

namespace platform {

// What a run leaves behind as it goes, besides its trace.
class RunRecord {
public:
    virtual ~RunRecord() = default;
    // Where the keys let into the game go on record; null when nothing is recorded.
    virtual KeyLog* key_log() = 0;
    // The run is over, as `end` says: the record says so and is put in place. Called once.
    virtual void finish(const RunEnd& end) noexcept = 0;
};

struct RunSettings {
    // The keys of a replay, in time order, played at their times; none: the keys typed live.
    std::optional<std::vector<ScriptedKey>> replay;
    // A wait that would take the game's clock past this ends a replay.
    GameTime limit = longest_run;
    // What `time` reads as the run starts.
    WallTime epoch{};
    // The trace is stamped with real time instead of the game's clock.
    bool trace_real_time = false;
    // Someone watches the replay: a key of theirs stops it, and when its keys run out for a
    // game that waits for one, its last picture stays until they type a key or stop.
    bool watched = false;
};

class Run : public Host {
public:
    // `record` (may be null) and `device` outlive the run.
    Run(Device& device, RunSettings settings, RunRecord* record = nullptr);

    bool open_display() override { return device_.open_display(); }
    void show(const Picture& picture) override { device_.show(picture); }
    GameTime now() override { return live_ ? live_->now() : now_; }
    TraceTime trace_time() override;
    WallTime wall_time() override { return platform::wall_time(settings_.epoch, now()); }
    void pump_keys(KeyQueue& queue) override;
    void wait_until(GameTime until, KeyQueue& queue) override;
    void wait_for_key(KeyQueue& queue) override;
    void speaker(int hz) override { device_.sound(hz); }
    [[noreturn]] void end(int status) override { finish({EndReason::exit, status, now()}); }

private:
    // Where the device puts typed keys: the live run's arrivals, or a watcher's keys.
    KeyQueue& typed() { return live_ ? live_->arrivals() : watcher_keys_; }
    // Ends the run when the device was asked to stop, or the watcher typed a key.
    void stop_if_asked();
    // The replay has no key left for a game that waits for one.
    [[noreturn]] void keys_ran_out();
    [[noreturn]] void finish(const RunEnd& end);
    [[noreturn]] void end_on_device(const RunEnd& end);

    Device& device_;
    RunSettings settings_;
    RunRecord* record_;
    std::optional<LiveRun> live_;
    std::vector<ScriptedKey> replay_keys_;
    ScriptedKeyboard replay_keyboard_{replay_keys_};
    GameTime now_{};  // a replay's clock; a live run keeps its own
    KeyQueue watcher_keys_;
    RealPace pace_;
};

}  // namespace platform
