#include <SDL_events.h>
#include <SDL_hints.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>

#include "window/program/display_wait.h"
#include "window/program/stop_signals.h"

namespace window {

namespace {

std::atomic<bool> stop_received = false;
std::mutex stop_mutex;
std::condition_variable stop_woken;
// Held while a stop is told to SDL, which is told only between listen_for_stop_signals and
// stop_waking_sdl.
std::mutex sdl_mutex;
bool wake_sdl = false;

sigset_t stop_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&set, signal);
    return set;
}

// A thread of its own, so that answering a signal is ordinary code: it wakes a wait in SDL
// with a quit event and a sleep outside SDL through the condition variable. A SIGPIPE that a
// failed write raises in another thread stays blocked there, and the write reports EPIPE.
void answer_stop_signals(sigset_t set) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        const std::lock_guard told(sdl_mutex);
        {
            const std::lock_guard lock(stop_mutex);
            stop_received = true;
        }
        stop_woken.notify_all();
        if (wake_sdl) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);  // refused, harmlessly, before SDL's events have started
            wake_display_wait();
        }
    }
}

// Where no thread can be had (a limit on threads or on memory): a handler notes the stop, and
// the signal, which ends the wait it comes in (SDL's poll of the display, or a sleep), lets the
// game see it at that wait. Only an atomic store and a write to a pipe, as a handler may make.
extern "C" void note_stop(int) {
    stop_received = true;
    wake_display_wait();
}

void note_stops_without_a_thread(const sigset_t& set) {
    struct sigaction noted = {};
    noted.sa_handler = note_stop;
    sigemptyset(&noted.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &noted, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

void listen_for_stop_signals() {
    static std::once_flag started;
    std::call_once(started, [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const sigset_t set = stop_signal_set();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        try {
            std::thread(answer_stop_signals, set).detach();
        } catch (const std::system_error&) {
            note_stops_without_a_thread(set);
        }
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
    std::unique_lock lock(stop_mutex);
    // In slices, so that a stop noted by the handler, which cannot wake the wait, ends it soon.
    constexpr auto slice = std::chrono::milliseconds(50);
    while (!stop_received && std::chrono::steady_clock::now() < until)
        stop_woken.wait_until(lock, std::min(until, std::chrono::steady_clock::now() + slice),
                              [] { return stop_received.load(); });
}

}  // namespace window
