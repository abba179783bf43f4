// quorbinex-recorded-game MINUTES [MS]: writes to standard output the replay of a game of
// MINUTES minutes played by the benchmarks' recorded player (recorded_game.h), a key at most
// every MS milliseconds (0, the default: a key nearly every frame). What the measurements of
// seeking and resuming (bench/window_seeking.py, tests/web/measure_watching.mjs) watch, and
// bench/video films.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "bench/recorded_game.h"

namespace {

bool read_number(std::string_view given, int low, int high, int& number) {
    const auto [rest, error] = std::from_chars(given.data(), given.data() + given.size(), number);
    return error == std::errc{} && rest == given.data() + given.size() && number >= low && number <= high;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 0;
    int key_interval_ms = 0;
    if (argc < 2 || argc > 3 || !read_number(argv[1], 1, 600, minutes) ||
        (argc == 3 && !read_number(argv[2], 0, 60'000, key_interval_ms))) {
        std::fputs("usage: quorbinex-recorded-game MINUTES (1 to 600) [MS between keys, 0 to 60000]\n",
                   stderr);
        return 2;
    }
    const std::string replay = bench::recorded_replay(std::chrono::minutes{minutes}, key_interval_ms);
    if (std::fwrite(replay.data(), 1, replay.size(), stdout) != replay.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}
