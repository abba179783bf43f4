#include "window/program/display_wait.h"

#include <SDL_events.h>
#include <SDL_joystick.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>

#if __has_include(<poll.h>) && defined(SDL_VIDEO_DRIVER_X11)
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#define QUORBINEX_POLLS_X11 1
#endif

namespace window {

namespace {

// The window's connection, and the pipe that wakes a poll of it; -1 while SDL's wait is used.
int connection = -1;
int wake_read = -1;
std::atomic<int> wake_write = -1;

}  // namespace

void wait_on_window_connection(SDL_Window* window) {
#ifdef QUORBINEX_POLLS_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (connection >= 0 || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return;  // SDL's wait, without the wake's safety
    wake_read = wake[0];
    wake_write = wake[1];
    connection = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

void wait_for_display_events(int timeout_ms) {
#ifdef QUORBINEX_POLLS_X11
    if (connection >= 0) {
        // Sends what the game drew and moves every event the X library has read into SDL's
        // queue, so that the poll sleeps only while nothing waits.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        // SDL reads gamepads only as it pumps: each millisecond, as its own wait does for them.
        if (SDL_NumJoysticks() > 0) timeout_ms = std::min(timeout_ms, 1);
        pollfd watched[] = {{connection, POLLIN, 0}, {wake_read, POLLIN, 0}};
        poll(watched, 2, timeout_ms);
        char drained[64];
        if (watched[1].revents & POLLIN)
            while (read(wake_read, drained, sizeof drained) > 0) {
            }
        return;
    }
#endif
    SDL_WaitEventTimeout(nullptr, timeout_ms);
}

void wake_display_wait() {
#ifdef QUORBINEX_POLLS_X11
    static_assert(std::atomic<int>::is_always_lock_free);
    const char wake = 1;
    if (const int pipe = wake_write; pipe >= 0) (void)!write(pipe, &wake, 1);
#endif
}

}  // namespace window
