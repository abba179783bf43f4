// The system's half of cpu_limit.cpp: where the shell's bound is read and how the process is
// stopped at a bound. POSIX systems have a limit of their own (RLIMIT_CPU) and its signal;
// Windows has neither, and a thread watches the processor time.
#pragma once

#include <cstdint>

namespace sim {

// Ends the run at its bound, its temporary files removed, with status 2 and the bound's line.
// Only async-signal-safe calls.
extern "C" void stop_at_cpu_limit(int);

// Reads the soft limit the shell set (ulimit -t) into `seconds`, left as it is where there is
// none; false where the system cannot say, and then no bound is set.
bool read_shells_cpu_limit(std::int64_t& seconds);

// From now on the run stops once the process has used `seconds` of processor time.
void start_cpu_watch(std::int64_t seconds);

// The bound started above, moved on to `seconds`.
void move_cpu_bound(std::int64_t seconds);

}  // namespace sim
