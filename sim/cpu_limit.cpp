#include "sim/cpu_limit.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
// 0: no bound of ours.
std::atomic<std::int64_t> bound_seconds{0};

void limit_cpu_time(std::int64_t seconds) {
    if (seconds == 0) return;
    bound_seconds = seconds;
    std::thread([] {
        for (;;) {
            FILETIME created{}, exited{}, kernel{}, user{};
            if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) &&
                hundred_nanoseconds(kernel) + hundred_nanoseconds(user) >= bound_seconds * 10'000'000)
                stop_at_cpu_limit(0);
            Sleep(100);
        }
    }).detach();
}

void add_cpu_time(std::int64_t seconds) {
    if (bound_seconds != 0) bound_seconds += seconds;
}

#else

namespace {
// Whether the bound in force is the one limit_cpu_time set.
bool bound_is_ours = false;
}  // namespace

void limit_cpu_time(std::int64_t seconds) {
    if (seconds == 0) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return;
    const auto wanted = static_cast<rlim_t>(seconds);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    std::signal(SIGXCPU, stop_at_cpu_limit);
    bound_is_ours = setrlimit(RLIMIT_CPU, &limit) == 0;
}

void add_cpu_time(std::int64_t seconds) {
    rlimit limit{};
    if (!bound_is_ours || getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    const rlim_t room = limit.rlim_max == RLIM_INFINITY ? RLIM_INFINITY - 1 : limit.rlim_max;
    limit.rlim_cur = std::min(room, limit.rlim_cur + static_cast<rlim_t>(seconds));
    setrlimit(RLIMIT_CPU, &limit);
}

#endif

}  // namespace sim
