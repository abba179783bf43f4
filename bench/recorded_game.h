// A game played by the returning player (returning_player.h) with its keys typed live and
// recorded as the window records them: the replay of a game of any length, for benchmarks.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/returning_player.h"
#include "game/game.h"
#include "platform/hosting/replay/replay_recording.h"
#include "platform/hosting/run/live_run.h"
#include "platform/hosting/run/run_end.h"
#include "platform/machine.h"

namespace bench {

// The returning player, its keys typed live: they come in through
// the live host's admission and go on record. It presses a key at most every `key_interval`:
// 0 is a key nearly every frame, which no hand keeps up for ten minutes; 100 ms is a held
// arrow's auto-repeat, about.
class RecordedPlayer final : public platform::Host {
public:
    RecordedPlayer(platform::GameTime until, platform::microseconds key_interval)
        : until_(until), key_interval_(key_interval) {}

    bool open_display() override { return true; }
    void show(const platform::Picture&) override {}
    platform::GameTime now() override { return run_.now(); }
    platform::WallTime wall_time() override { return platform::wall_time(platform::WallTime{}, run_.now()); }
    void pump_keys(platform::KeyQueue& queue) override {
        if (run_.now() >= last_key_ + key_interval_) {
            player_.pump_keys(run_.arrivals());
            if (!run_.arrivals().empty()) last_key_ = run_.now();
        }
        run_.look(queue);
    }
    void wait_until(platform::GameTime until, platform::KeyQueue& queue) override {
        if (until > until_) throw EnoughFrames{};
        run_.waited_until(until, queue);
    }
    void wait_for_key(platform::KeyQueue& queue) override {
        pump_keys(queue);
        if (!queue.empty()) return;
        player_.wait_for_key(run_.arrivals());
        // A player takes a moment to press Enter.
        run_.waited_for_key(reaction, queue);
    }
    void speaker(int) override {}
    [[noreturn]] void end(int status) override {
        throw platform::RunEnd{platform::EndReason::exit, status, run_.now()};
    }

    const std::string& replay() const { return replay_text_; }

private:
    static constexpr platform::microseconds reaction{400'000};
    platform::GameTime until_;
    platform::microseconds key_interval_;
    platform::GameTime last_key_{};
    ReturningPlayer player_{std::int64_t{1} << 40};
    std::string replay_text_;
    platform::ReplayRecording replay_{"bench", 0, [this](std::string_view line) { replay_text_ += line; }};
    platform::LiveRun run_{&replay_};
};

inline std::string recorded_replay(platform::microseconds length, std::int64_t key_interval_ms) {
    RecordedPlayer player(platform::GameTime{length}, platform::milliseconds{key_interval_ms});
    platform::attach(player);
    game::reset_state();
    try {
        game::main();
    } catch (const EnoughFrames&) {
    }
    return player.replay();
}

}  // namespace bench
