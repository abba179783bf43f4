#include "sim/cpu_limit.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/hosting/files/output_file.h"
#include "sim/cpu_limit_system.h"

namespace sim {

namespace {

constexpr char ours[] = "quorbinex-sim: the run used all the processor time --cpu-limit gives it\n";
constexpr char the_shells[] =
    "quorbinex-sim: the run used all the processor time its limit (ulimit -t) gives it\n";

// The line the handler writes: the bound that holds is the lower of the two.
std::atomic<const char*> reached_line = ours;
std::atomic<std::size_t> reached_size = sizeof ours - 1;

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

extern "C" void stop_at_cpu_limit(int) {
    platform::remove_unfinished_outputs();
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, reached_line.load(), reached_size.load());
    _exit(2);
}

void limit_cpu_time(std::int64_t seconds) {
    if (!read_shells_cpu_limit(shells_seconds)) return;
    base_seconds = seconds;
    granted_seconds = bound_at(0);
    if (granted_seconds == none) return;  // no bound at all
    say_whose(granted_seconds);
    start_cpu_watch(granted_seconds);
}

void game_clock_reached(std::int64_t game_ms) {
    if (base_seconds == 0) return;
    reached_ms = std::max(reached_ms, game_ms);
    const std::int64_t bound = bound_at(game_ms);
    if (bound <= granted_seconds) return;
    granted_seconds = bound;
    say_whose(bound);
    move_cpu_bound(bound);
}

void add_cpu_time(std::int64_t seconds) {
    if (base_seconds == 0) return;
    added_seconds += seconds;
    game_clock_reached(reached_ms);
}

}  // namespace sim
