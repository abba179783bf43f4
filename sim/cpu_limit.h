// A bound on the processor time of a run. The game can work through keys, or screens, that take
// no time on its own clock, where --until cannot reach; this ends such a run all the same.
#pragma once

#include <cstdint>

namespace sim {

// From now on, once the process has used `seconds` of processor time (0: never), the run
// stops at once with status 2 and a line saying so, its temporary files removed and every
// target as it was. A lower bound the system already sets (ulimit -t) stays.
void limit_cpu_time(std::int64_t seconds);

// Moves the bound set by limit_cpu_time `seconds` further on, for work that the run's clock
// pays for (a video's frames); a bound of the system's, or none, stays as it is.
void add_cpu_time(std::int64_t seconds);

}  // namespace sim
