#include <windows.h>

#include "window/stop_signals.h"

namespace window {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 version 1803 on), which mingw-w64's headers
// lack.
constexpr DWORD high_resolution_timer = 0x2;

using hundred_ns = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;

// Sleep, and the C++ library's sleeps with it, count whole milliseconds cut short: they end up
// to a millisecond early, and one of less than a millisecond at once. A waitable timer is given
// the time to 100 ns: a high-resolution one where Windows has them, else the plain kind, as
// fine as the timer period SDL asks for (1 ms). Only the event loop's thread sleeps on it.
HANDLE precise_timer() {
    static const HANDLE timer = [] {
        const HANDLE fine = CreateWaitableTimerExW(nullptr, nullptr, high_resolution_timer, TIMER_ALL_ACCESS);
        return fine ? fine : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }();
    return timer;
}

}  // namespace

// Without POSIX signals, SDL's own handlers turn Ctrl+C and SIGTERM into its quit event, which
// ends the game as closing the window does; sleeps are short enough to wait for it.
void listen_for_stop_signals() {}

bool stop_requested() { return false; }

void sleep_unless_stopped(std::chrono::steady_clock::time_point until) {
    const HANDLE timer = precise_timer();
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::ceil<hundred_ns>(until - now);
        LARGE_INTEGER due;
        due.QuadPart = -left.count();  // negative: from now
        if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) ||
            WaitForSingleObject(timer, INFINITE) != WAIT_OBJECT_0)
            Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
}

}  // namespace window
