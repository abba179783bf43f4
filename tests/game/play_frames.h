// The play screen's calls cut into frames, so that tests can speak of "the frame in which the
// ball reached the box" instead of call indices.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/game/game_run.h"

namespace game_test {

struct Frame {
    std::size_t first = 0, last = 0;  // its calls, [first, last)
    int x = 0, y = 0;                 // where the ball was drawn
    std::vector<int> tones;           // sound() before the ball was drawn, in order
    bool speed_up = false;            // the 100 ms standstill of a speed-up
    std::vector<int> keys;            // codes read by the key handler (two with a pause)
    int box_top = 0;                  // the box drawn before the frame's wait
    int box_colour = 0;
    std::vector<std::string> prints;  // console text, in order
    bool overlay = false;
};

enum class PlayEnd { missed_ball, escape, run_ended };

struct Game {
    std::size_t first = 0;  // its setbkcolor
    std::vector<Frame> frames;
    PlayEnd end = PlayEnd::run_ended;
    std::size_t next = 0;  // the first call after play
};

// Every game of the run, in order.
std::vector<Game> games(const GameRecord& run);

}  // namespace game_test
