#include <thread>

#include "window/stop_signals.h"

namespace window {

// Without POSIX signals, SDL's own handlers turn Ctrl+C and SIGTERM into its quit event, which
// ends the game as closing the window does; sleeps are short enough to wait for it.
void listen_for_stop_signals() {}

bool stop_requested() { return false; }

void sleep_unless_stopped(std::chrono::steady_clock::time_point until) {
    std::this_thread::sleep_until(until);
}

}  // namespace window
