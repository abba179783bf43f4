// quorbinex-dense-replay MINUTES: writes to standard output the replay of MINUTES of the
// returning player's play with a key nearly every frame, for bench/window_seeking.py.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/recorded_player.h"

int main(int argc, char** argv) {
    const long minutes = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (minutes <= 0 || minutes > 600) {
        std::fputs("usage: quorbinex-dense-replay MINUTES (1 to 600)\n", stderr);
        return 2;
    }
    const std::string replay =
        bench::recorded_replay(platform::GameTime{std::chrono::minutes{minutes}}, platform::microseconds{0});
    return std::fwrite(replay.data(), 1, replay.size(), stdout) == replay.size() && std::fflush(stdout) == 0
               ? 0
               : 1;
}
