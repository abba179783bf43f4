// What recording a replay costs and what it gives: the live host's clock and key admission with
// the replay written to a file a line at a time, per frame of play, against the 10 ms a frame
// lasts; and a ten-minute game recorded so, its replay's size, and the simulator's time to
// replay it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/returning_player.h"
#include "game/game.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/live_run.h"
#include "platform/hosting/output_file.h"
#include "platform/hosting/replay_recording.h"
#include "platform/key_queue.h"
#include "platform/machine.h"
#include "sim/headless_host.h"

namespace {

constexpr platform::microseconds frame_length{10'000};

std::string scratch_path() { return "/tmp/quorbinex-recording-bench-" + std::to_string(getpid()); }

// A frame as the live host sees it: kbhit's look, the delay's look, its wait; a key typed every
// tenth frame, each written to the replay file at once, as quorbinex --record does.
void BM_recording_per_frame(benchmark::State& state) {
    platform::OutputFile file(scratch_path(), "replay");
    platform::ReplayRecording replay("bench", 0, [&](std::string_view line) {
        file.write(line);
        file.flush();
    });
    platform::LiveRun run(&replay);
    platform::KeyQueue queue;
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (frame % 10 == 0) run.arrivals().push_extended(72);
        run.look(queue);
        run.look(queue);
        run.waited_until(run.now() + frame_length, queue);
        while (queue.pop()) {
        }
        ++frame;
    }
    file.finish();
    unlink(scratch_path().c_str());
}
BENCHMARK(BM_recording_per_frame)->Name("recording/per frame")->Unit(benchmark::kMicrosecond);

// The returning player (bench/returning_player.h), its keys typed live: they come in through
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
        if (until > until_) throw bench::EnoughFrames{};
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

    const std::string& replay() const { return replay_.text(); }

private:
    static constexpr platform::microseconds reaction{400'000};
    platform::GameTime until_;
    platform::microseconds key_interval_;
    platform::GameTime last_key_{};
    bench::ReturningPlayer player_{std::int64_t{1} << 40};
    platform::ReplayRecording replay_{"bench", 0};
    platform::LiveRun run_{&replay_};
};

std::string ten_minute_replay(std::int64_t key_interval_ms) {
    RecordedPlayer player(platform::GameTime{std::chrono::minutes{10}},
                          platform::milliseconds{key_interval_ms});
    platform::attach(player);
    game::reset_state();
    try {
        game::main();
    } catch (const bench::EnoughFrames&) {
    }
    return player.replay();
}

// The simulator's replay of it: the key script read, and the game run on the headless host
// until the replay's keys run out.
void BM_ten_minute_replay(benchmark::State& state) {
    const std::string replay = ten_minute_replay(state.range(0));
    std::int64_t end_ms = 0;
    for (auto _ : state) {
        sim::HostSettings settings;
        settings.keys = platform::parse_key_script(replay).keys;
        sim::HeadlessHost host(std::move(settings));
        platform::attach(host);
        game::reset_state();
        try {
            game::main();
        } catch (const sim::RunEnd& end) {
            end_ms = platform::whole_ms(end.at);
        }
    }
    state.counters["replay KB"] = static_cast<double>(replay.size()) / 1000.0;
    state.counters["game s"] = static_cast<double>(end_ms) / 1000.0;
    state.counters["key lines/s"] = static_cast<double>(std::count(replay.begin(), replay.end(), '\n') - 4) /
                                    (static_cast<double>(end_ms) / 1000.0);
}
BENCHMARK(BM_ten_minute_replay)
    ->Name("recording/ten-minute game replayed, ms between keys")
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace
