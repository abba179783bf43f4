#include "sim/cpu_limit.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "platform/hosting/output_file.h"

namespace sim {

namespace {

// Only async-signal-safe calls.
extern "C" void stop_at_cpu_limit(int) {
    platform::remove_unfinished_outputs();
    constexpr char line[] = "quorbinex-sim: the run used all the processor time --cpu-limit gives it\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(2);
}

}  // namespace

#ifdef _WIN32

namespace {

std::int64_t hundred_nanoseconds(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

}  // namespace

// Windows has no signal for it: a thread of its own looks at the processor time, often enough
// that a run stops within a tenth of a second of its bound.
void limit_cpu_time(std::int64_t seconds) {
    if (seconds == 0) return;
    std::thread([seconds] {
        const std::int64_t bound = seconds * 10'000'000;
        for (;;) {
            FILETIME created{}, exited{}, kernel{}, user{};
            if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) &&
                hundred_nanoseconds(kernel) + hundred_nanoseconds(user) >= bound)
                stop_at_cpu_limit(0);
            Sleep(100);
        }
    }).detach();
}

#else

void limit_cpu_time(std::int64_t seconds) {
    if (seconds == 0) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return;
    const auto wanted = static_cast<rlim_t>(seconds);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    std::signal(SIGXCPU, stop_at_cpu_limit);
    setrlimit(RLIMIT_CPU, &limit);
}

#endif

}  // namespace sim
