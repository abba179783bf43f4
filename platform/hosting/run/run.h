// The one run of the game that every program makes, over a device of its own (device.h): the
// game's clock, the keys played from a replay or let in live, the waits paced against real
// time, what `time` and the trace read, the record that the keys and the end go to, and how the
// run ends.
//
// A run is a timeline. The replay's keys play at full speed up to a moment (nothing shown,
// nothing sounded, no real time spent), then either on at the watcher's pace or live; a watcher
// may pause, change the speed, seek, or take the game over, which switches from the replay's
// keys to live ones at the current moment. The game's clock is the simulator's (live_run.h), so
// that a replay of a live run makes the same calls at the same times and reads the same `time`;
// only the waits take real time, as the device sleeps, and real time stands still while the
// player is away.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/clocks.h"
#include "platform/host.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/run/device.h"
#include "platform/hosting/run/live_run.h"
#include "platform/hosting/run/real_pace.h"
#include "platform/hosting/run/run_end.h"
#include "platform/hosting/run/run_limits.h"
#include "platform/hosting/run/scripted_keyboard.h"
#include "platform/hosting/run/watching.h"

namespace platform {

// What a run leaves behind as it goes, besides its trace.
class RunRecord {
public:
    virtual ~RunRecord() = default;
    // Where the keys let into the game go on record; null when nothing is recorded.
    virtual KeyLog* key_log() = 0;
    // The run is over, as `end` says: the record says so and is put in place. Called once.
    virtual void finish(const RunEnd& end) noexcept = 0;
    // A seek starts the game again from power-on: what was recorded and traced starts again.
    virtual void restarted() {}
};

struct RunSettings {
    // The replay's keys, in time order, played at their times; they outlive the run.
    std::span<const ScriptedKey> replay;
    // Up to this moment the replay's keys play at full speed: nothing is shown or sounded and
    // no real time is spent. The first wait that goes past it is the first one shown.
    GameTime fast_until{};
    // What comes from `fast_until` on.
    enum class Then {
        replay,          // the replay's keys on, at the watcher's pace (or the simulator's clock)
        live,            // the player's keys
        live_after_key,  // the player's keys, once the first of them came: the game stands
                         // still until then (a resumed game)
    };
    Then then = Then::replay;
    // A wait that would take a replay's clock past this ends the run.
    GameTime limit = longest_run;
    // What `time` reads as the run starts.
    WallTime epoch{};
    // The trace is stamped with real time instead of the game's clock.
    bool trace_real_time = false;
    // Someone watches the replay, with the controls of watching.h; otherwise it runs to its end.
    bool watched = false;
    GameTime length{};  // the replay's last moment, where a seek stops
    Speed speed{};
    bool paused = false;
};

class Run : public Host {
public:
    // `record` (may be null) and `device` outlive the run.
    Run(Device& device, const RunSettings& settings, RunRecord* record = nullptr);

    bool open_display() override { return device_.open_display(); }
    void show(const Picture& picture) override;
    GameTime now() override { return live_ ? live_->now() : now_; }
    TraceTime trace_time() override;
    WallTime wall_time() override { return platform::wall_time(settings_.epoch, now()); }
    void pump_keys(KeyQueue& queue) override;
    void wait_until(GameTime until, KeyQueue& queue) override;
    void wait_for_key(KeyQueue& queue) override;
    void speaker(int hz) override;
    [[noreturn]] void end(int status) override { finish({EndReason::exit, status, now()}); }

    // The run stops for `reason` where it stands, having left the game's stack some other way
    // (memory ran out): its record is finished and the end returned, not handed to the device.
    RunEnd stop_here(EndReason reason);

    // After a seek ended the run: the moment asked for, and how the watcher was watching.
    GameTime seek_target() const { return seek_target_; }
    Speed speed() const { return speed_; }
    bool paused() const { return paused_; }

private:
    enum class Phase { fast, replay, live };

    // Where the device puts typed keys: the live run's arrivals, or a watcher's keys.
    KeyQueue& typed() { return live_ ? live_->arrivals() : watcher_keys_; }
    // Real time on the run's clock, which stands still while the player is away.
    RealTime real_now() { return device_.now() - away_; }
    // Sleeps until `deadline` on the run's clock (or a key, when `until_key`), standing still
    // while the player is away; ends the run when the device was asked to stop.
    void sleep(RealTime deadline, bool until_key);
    void stop_if_asked();

    // The waits of each phase.
    void fast_wait_until(GameTime to, KeyQueue& queue);
    void replay_wait_until(GameTime until, GameTime to, KeyQueue& queue);
    void live_wait_until(GameTime until, KeyQueue& queue);
    void live_wait_for_key(KeyQueue& queue);

    // The full-speed part is over at the current moment: the display and the speaker catch up.
    void leave_fast();
    // The watched replay's clock goes on to `to` at the watcher's speed, answering the
    // controls. Returns at `to`, or earlier when the game was taken over or sought forward.
    void watch_until(GameTime to);
    // The watched replay has no key left for a game that waits for one: its last picture stays
    // while the watcher may still seek, take over or stop.
    void watch_at_end();
    // Where a wait at unlimited speed ends: at once, but now and then after a breath in which
    // the device can show a frame.
    RealTime unlimited_deadline();
    void answer_watcher(bool at_end);
    void seek(GameTime to);
    void take_over();
    void tell_watcher();
    // The keys the replay typed so far go on record, as if typed live.
    void record_replayed_keys();
    [[noreturn]] void finish(const RunEnd& end);
    void record_end(const RunEnd& end);

    Device& device_;
    RunSettings settings_;
    RunRecord* record_;
    Phase phase_ = Phase::fast;
    std::optional<LiveRun> live_;
    ScriptedKeyboard replay_keyboard_;
    GameTime now_{};  // the replay's clock; a live run keeps its own
    KeyQueue watcher_keys_;
    RealPace pace_;
    microseconds away_{};
    const Picture* shown_ = nullptr;
    int tone_hz_ = 0;
    std::int64_t fast_waits_ = 0;
    RealTime last_answer_{};
    RealTime last_breath_{};
    Speed speed_;
    bool paused_;
    std::optional<GameTime> step_end_;  // '.' plays one frame to here, then pauses
    GameTime seek_target_{};
    bool replayed_keys_recorded_ = false;
};

}  // namespace platform
