#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "sim/cpu_limit_system.h"

namespace sim {

bool read_shells_cpu_limit(std::int64_t& seconds) {
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return false;
    if (limit.rlim_cur != RLIM_INFINITY) seconds = static_cast<std::int64_t>(limit.rlim_cur);
    return true;
}

void move_cpu_bound(std::int64_t seconds) {
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return;
    // The signal comes at the soft limit; at the hard one the kernel kills without one.
    const rlim_t hard = limit.rlim_max;
    rlim_t soft = static_cast<rlim_t>(seconds);
    if (hard != RLIM_INFINITY) soft = std::min(soft, hard > 1 ? hard - 1 : hard);
    limit.rlim_cur = soft;
    setrlimit(RLIMIT_CPU, &limit);
}

void start_cpu_watch(std::int64_t seconds) {
    std::signal(SIGXCPU, stop_at_cpu_limit);
    move_cpu_bound(seconds);
}

}  // namespace sim
