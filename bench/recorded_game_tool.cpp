// Writes the replay of a game of MINUTES minutes played by the benchmarks' recorded player
// (recorded_game.h), a key nearly every frame, to standard output: what the page's measurements
// of seeking and resuming (tests/web/measure_watching.mjs) watch.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "bench/recorded_game.h"

int main(int argc, char** argv) {
    int minutes = 0;
    const std::string_view given = argc == 2 ? argv[1] : "";
    const auto [rest, error] = std::from_chars(given.data(), given.data() + given.size(), minutes);
    if (argc != 2 || error != std::errc{} || rest != given.data() + given.size() || minutes < 1 ||
        minutes > 600) {
        std::fputs("usage: quorbinex-recorded-game MINUTES (1 to 600)\n", stderr);
        return 2;
    }
    const std::string replay = bench::recorded_replay(std::chrono::minutes{minutes}, 0);
    if (std::fwrite(replay.data(), 1, replay.size(), stdout) != replay.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
