#include "sim/cpu_limit.h"

#include <sys/resource.h>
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

}  // namespace sim
