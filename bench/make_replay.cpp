// make_replay MINUTES FILE: the returning player's replay of a game of MINUTES minutes, a key
// at most every 100 ms, for bench/video.
#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/recorded_player.h"
#include "platform/hosting/output_file.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) <= 0) {
        std::cerr << "usage: make_replay MINUTES FILE\n";
        return 2;
    }
    platform::OutputFile file(argv[2], "replay");
    file.write(bench::replay_of_minutes(std::atoi(argv[1]), 100));
    file.finish();
    return 0;
}
