#include "window/stop_signals.h"

#include <SDL_events.h>
#include <SDL_hints.h>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>

#include <csignal>
#define QUORBINEX_POSIX_SIGNALS 1
#elif defined(_WIN32)
#include <windows.h>
#endif

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace window {

namespace {

std::atomic<bool> stop_received = false;
std::mutex stop_mutex;
std::condition_variable stop_woken;

// Wakes a wait in SDL with a quit event and a sleep outside SDL through the condition
// variable. Called from a thread of its own, never from a signal handler.
void ask_the_game_to_stop() {
    {
        const std::lock_guard lock(stop_mutex);
        stop_received = true;
    }
    stop_woken.notify_all();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // refused, harmlessly, before SDL's events have started
}

#if QUORBINEX_POSIX_SIGNALS

sigset_t stop_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&set, signal);
    return set;
}

// A thread of its own, so that answering a signal is ordinary code. A SIGPIPE that a failed
// write raises in another thread stays blocked there, and the write reports EPIPE.
void answer_stop_signals(sigset_t set) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) == 0) ask_the_game_to_stop();
    }
}

#elif defined(_WIN32)

// Windows calls this in a thread of its own. Once it returns from a closed console, the
// process is ended at once: it waits instead for the game to end itself, which Windows allows
// a few seconds.
BOOL WINAPI answer_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
    ask_the_game_to_stop();
    if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
}

#endif

}  // namespace

void listen_for_stop_signals() {
    static std::once_flag started;
    std::call_once(started, [] {
#if QUORBINEX_POSIX_SIGNALS
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const sigset_t set = stop_signal_set();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread(answer_stop_signals, set).detach();
#elif defined(_WIN32)
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SetConsoleCtrlHandler(answer_console_event, TRUE);
#endif
    });
}

bool stop_requested() { return stop_received; }

void sleep_unless_stopped(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(stop_mutex);
    stop_woken.wait_until(lock, until, [] { return stop_received.load(); });
}

}  // namespace window
