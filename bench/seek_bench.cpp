// What a seek costs: a seek back is a run from power-on at full speed to the moment, so the
// dearest one is to the end of the replay. Ten minutes and an hour of play with a key nearly
// every frame, on a device whose display and waits cost nothing, so that the figure is the
// run's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/recorded_game.h"
#include "game/game.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/run/session.h"

namespace {

// Stands the run as soon as the watcher is told it landed.
class LandingDevice final : public platform::Device {
public:
    bool open_display() override { return true; }
    void show(const platform::Picture&) override {}
    platform::RealTime now() override { return {}; }
    void sleep_until(platform::RealTime, platform::KeyQueue&, bool) override {}
    void take_keys(platform::KeyQueue&) override {}
    std::optional<platform::EndReason> stop_asked() override {
        if (landed_) return platform::EndReason::stopped_watching;
        return std::nullopt;
    }
    void sound(int) override {}
    void watching(const std::optional<platform::WatchState>&) override { landed_ = true; }

private:
    bool landed_ = false;
};

void BM_seek_to_the_end(benchmark::State& state) {
    const std::string text = bench::recorded_replay(std::chrono::minutes{state.range(0)}, 0);
    const platform::KeyScript replay = platform::parse_key_script(text);
    platform::RunSettings settings;
    settings.watched = true;
    settings.paused = true;
    settings.length = platform::replay_length(replay);
    settings.fast_until = settings.length;
    for (auto _ : state) {
        LandingDevice device;
        platform::Session session(device, replay.keys, settings);
        platform::play(session, game::power_on);
    }
    state.counters["keys"] = static_cast<double>(replay.keys.size());
    state.counters["game s"] = static_cast<double>(platform::whole_ms(settings.length)) / 1000.0;
}
BENCHMARK(BM_seek_to_the_end)
    ->Name("seek/to the end of a game of N minutes, a key nearly every frame")
    ->Arg(10)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
