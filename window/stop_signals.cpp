#include "window/stop_signals.h"

#include <SDL_hints.h>
#include <unistd.h>

#include <csignal>

namespace window {

namespace {

volatile std::sig_atomic_t stop_status = 1;

// Only async-signal-safe calls here. Nothing the game prints is left in a buffer: the console
// draws into the picture, and the one message on standard output is flushed when written.
extern "C" void stop(int /*signal*/) { _exit(stop_status); }

}  // namespace

void end_on_stop_signals(int status) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    stop_status = status;
    struct sigaction action {};
    action.sa_handler = stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace window
