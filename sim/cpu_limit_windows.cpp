#include <windows.h>

#include <atomic>
#include <thread>

#include "sim/cpu_limit_system.h"

namespace sim {

namespace {

std::int64_t hundred_nanoseconds(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

std::atomic<std::int64_t> watched_bound = 0;

}  // namespace

// Windows has no limit of its own.
bool read_shells_cpu_limit(std::int64_t&) { return true; }

void move_cpu_bound(std::int64_t seconds) { watched_bound = seconds; }

// Windows has no signal for it: a thread of its own looks at the processor time, often enough
// that a run stops within a tenth of a second of its bound.
void start_cpu_watch(std::int64_t seconds) {
    watched_bound = seconds;
    std::thread([] {
        for (;;) {
            FILETIME created{}, exited{}, kernel{}, user{};
            if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) &&
                hundred_nanoseconds(kernel) + hundred_nanoseconds(user) >= watched_bound.load() * 10'000'000)
                stop_at_cpu_limit(0);
            Sleep(100);
        }
    }).detach();
}

}  // namespace sim
