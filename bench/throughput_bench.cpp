// The simulator's speed: frames of play per second of CPU, the whole game running on a host
// whose waits are free and with no trace, as quorbinex-sim runs it.
#include <benchmark/benchmark.h>

#include "bench/returning_player.h"
#include "game/game.h"
#include "platform/machine.h"

namespace {

void BM_frames_of_play(benchmark::State& state) {
    std::int64_t frames = 0;
    std::int64_t games = 0;
    for (auto _ : state) {
        bench::ReturningPlayer player(state.range(0));
        platform::attach(player);
        game::reset_state();
        try {
            game::main();
        } catch (const bench::EnoughFrames&) {
        }
        frames += player.frames() - 1;
        games += player.games();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_frames_of_play)->Name("sim/frames of play")->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
