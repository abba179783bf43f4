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
#include <limits>

#include "platform/hosting/output_file.h"

namespace sim {

namespace {

constexpr char ours[] = "quorbinex-sim: the run used all the processor time --cpu-limit gives it\n";
constexpr char the_shells[] =
    "quorbinex-sim: the run used all the processor time its limit (ulimit -t) gives it\n";

// The line the handler writes: the bound that holds is the lower of the two.
std::atomic<const char*> reached_line = ours;
std::atomic<std::size_t> reached_size = sizeof ours - 1;

// Only async-signal-safe calls.
extern "C" void stop_at_cpu_limit(int) {
    platform::remove_unfinished_outputs();
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, reached_line.load(), reached_size.load());
    _exit(2);
}

constexpr std::int64_t none = std::numeric_limits<std::int64_t>::max();

std::int64_t base_seconds = 0;        // --cpu-limit's, 0 for none
std::int64_t granted_seconds = none;  // what the bound is now, ours or the shell's
std::int64_t shells_seconds = none;   // the soft limit the shell set before the run
std::int64_t added_seconds = 0;       // add_cpu_time's
std::int64_t reached_ms = 0;          // game_clock_reached's

// The bound for a run that has played `game_ms` of its clock.
std::int64_t bound_at(std::int64_t game_ms) {
    if (base_seconds == 0) return shells_seconds;
    return std::min(shells_seconds,
                    base_seconds + game_ms / (cpu_second_per_game_seconds * 1000) + added_seconds);
}

void say_whose(std::int64_t bound) {
    const bool shell = bound == shells_seconds;
    reached_line = shell ? the_shells : ours;
    reached_size = shell ? sizeof the_shells - 1 : sizeof ours - 1;
}

}  // namespace

#ifdef _WIN32

namespace {

std::int64_t hundred_nanoseconds(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
}

std::atomic<std::int64_t> watched_bound = none;

}  // namespace

// Windows has no signal for it: a thread of its own looks at the processor time, often enough
// that a run stops within a tenth of a second of its bound. Windows has no limit of its own.
void limit_cpu_time(std::int64_t seconds) {
    if (seconds == 0) return;
    base_seconds = seconds;
    granted_seconds = bound_at(0);
    watched_bound = granted_seconds;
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

void game_clock_reached(std::int64_t game_ms) {
    if (base_seconds == 0) return;
    reached_ms = std::max(reached_ms, game_ms);
    const std::int64_t bound = bound_at(game_ms);
    if (bound > granted_seconds) watched_bound = granted_seconds = bound;
}

#else

namespace {

void set_soft_limit(std::int64_t seconds) {
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return;
    // The signal comes at the soft limit; at the hard one the kernel kills without one.
    const rlim_t hard = limit.rlim_max;
    rlim_t soft = static_cast<rlim_t>(seconds);
    if (hard != RLIM_INFINITY) soft = std::min(soft, hard > 1 ? hard - 1 : hard);
    limit.rlim_cur = soft;
    setrlimit(RLIMIT_CPU, &limit);
}

}  // namespace

void limit_cpu_time(std::int64_t seconds) {
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) != 0) return;
    if (limit.rlim_cur != RLIM_INFINITY) shells_seconds = static_cast<std::int64_t>(limit.rlim_cur);
    base_seconds = seconds;
    granted_seconds = bound_at(0);
    if (granted_seconds == none) return;  // no bound at all
    say_whose(granted_seconds);
    std::signal(SIGXCPU, stop_at_cpu_limit);
    set_soft_limit(granted_seconds);
}

void game_clock_reached(std::int64_t game_ms) {
    if (base_seconds == 0) return;
    reached_ms = std::max(reached_ms, game_ms);
    const std::int64_t bound = bound_at(game_ms);
    if (bound <= granted_seconds) return;
    granted_seconds = bound;
    say_whose(bound);
    set_soft_limit(bound);
}

#endif

void add_cpu_time(std::int64_t seconds) {
    if (base_seconds == 0) return;
    added_seconds += seconds;
    game_clock_reached(reached_ms);
}

}  // namespace sim
