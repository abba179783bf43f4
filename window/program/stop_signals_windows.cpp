#include <SDL_events.h>
#include <SDL_hints.h>
#include <windows.h>

#include <atomic>
#include <mutex>

#include "window/program/stop_signals.h"

namespace window {

namespace {

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION (Windows 10 version 1803 on), which mingw-w64's headers
// lack.
constexpr DWORD high_resolution_timer = 0x2;

using hundred_ns = std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>;

std::atomic<bool> stop_received = false;
// Held while a stop is told to SDL, which is told only between listen_for_stop_signals and
// stop_waking_sdl.
std::mutex sdl_mutex;
bool wake_sdl = false;

// Set once a stop comes, and left set (manual reset), so that it ends every sleep after it too.
HANDLE stop_event() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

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

// Windows calls this in a thread of its own. It wakes a wait in SDL with a quit event and a
// sleep outside SDL through the stop event, then waits for the game to end the process rather
// than return: once it returns from a closed console the process is ended at once, and a thread
// that returns runs its exit (each library's thread detach code, SDL's window messages' among
// them) while the game may be ending the process, which under wine faulted that thread now and
// then. The game ends as soon as a stop is received; Windows allows a closed console a few
// seconds for it.
BOOL WINAPI answer_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    {
        const std::lock_guard lock(sdl_mutex);
        stop_received = true;
        if (wake_sdl) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);  // refused, harmlessly, before SDL's events have started
        }
    }
    if (const HANDLE stop = stop_event()) SetEvent(stop);
    Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void listen_for_stop_signals() {
    static std::once_flag started;
    std::call_once(started, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SetConsoleCtrlHandler(answer_console_event, TRUE);
    });
    const std::lock_guard lock(sdl_mutex);
    wake_sdl = true;
}

bool stop_requested() { return stop_received; }

void stop_waking_sdl() {
    const std::lock_guard lock(sdl_mutex);
    wake_sdl = false;
}

void sleep_unless_stopped(std::chrono::steady_clock::time_point until) {
    const HANDLE timer = precise_timer();
    const HANDLE stop = stop_event();
    for (auto now = std::chrono::steady_clock::now(); now < until && !stop_received;
         now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::ceil<hundred_ns>(until - now);
        LARGE_INTEGER due;
        due.QuadPart = -left.count();  // negative: from now
        const HANDLE wakers[] = {timer, stop};
        if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) &&
            WaitForMultipleObjects(stop ? 2 : 1, wakers, FALSE, INFINITE) != WAIT_FAILED)
            continue;
        Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
}

}  // namespace window
