// A bound on the processor time of a run. The game can work through keys, or screens, that take
// no time on its own clock, where --until cannot reach; this ends such a run all the same. The
// bound grows with the game's clock as far as the script's keys go, so that a long game (hours
// of a key every frame) plays to its end while a small script whose few keys ask for days of
// work (the credits again and again) is stopped.
#pragma once

#include <cstdint>

namespace sim {

// The bound grows by one second of processor time for each this many seconds of the game's
// clock played.
inline constexpr std::int64_t cpu_second_per_game_seconds = 60;

// From now on, once the process has used `seconds` of processor time (0: never), plus what
// game_clock_reached() adds, the run stops at once with status 2 and a line saying so, its
// temporary files removed and every target as it was. A lower bound the shell already set
// (ulimit -t) stays, and ends the run the same way, its line naming it.
void limit_cpu_time(std::int64_t seconds);

// The game's clock has reached `game_ms` (counted no further than the run asks it to go, by
// its keys or --until): the bound grows with it.
void game_clock_reached(std::int64_t game_ms);

// Moves the bound set by limit_cpu_time `seconds` further on, for work that the run's clock
// pays for (a video's frames); a bound of the shell's stays as it is.
void add_cpu_time(std::int64_t seconds);

}  // namespace sim
