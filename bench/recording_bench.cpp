// What recording a replay costs and what it gives: the live host's clock and key admission with
// the replay written to a file a line at a time, per frame of play, against the 10 ms a frame
// lasts; and a ten-minute game recorded so, its replay's size, and the simulator's time to
// replay it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/recorded_game.h"
#include "game/game.h"
#include "platform/hosting/files/output_file.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/replay/replay_recording.h"
#include "platform/hosting/run/live_run.h"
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
        if (frame % 10 == 0) run.arrivals().push(platform::extended_key(72));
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

// The simulator's replay of it: the key script read, and the game run on the headless host
// until the replay's keys run out.
void BM_ten_minute_replay(benchmark::State& state) {
    const std::string replay = bench::recorded_replay(std::chrono::minutes{10}, state.range(0));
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
