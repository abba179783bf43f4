#include "window/program/display_lost.h"

#include <SDL_events.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define QUORBINEX_HAS_DLFCN 1
#endif

namespace window {

namespace {

std::atomic<bool> lost = false;

using ExitHandler = void (*)(void* display, void* data);
using SetExitHandler = void (*)(void* display, ExitHandler handler, void* data);
using IoHandler = int (*)(void* display);
using SetIoHandler = IoHandler (*)(IoHandler handler);

// Called by the X library, in place of its exit, once the connection is gone; on return the
// library drops every call on it, so that the game goes on to its next wait and ends there.
extern "C" void note_loss(void* /*display*/, void* /*data*/) {
    if (lost.exchange(true)) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Called first, for any connection SDL opened, in place of the X library's own words.
extern "C" int say_connection_lost(void* /*display*/) {
    if (!lost) std::fputs("quorbinex: the connection to the display is lost: the game ends\n", stderr);
    return 0;
}

}  // namespace

void watch_for_display_loss(SDL_Window* window) {
#ifdef QUORBINEX_HAS_DLFCN
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The X library SDL loaded, looked up rather than linked, so that the program needs none
    // where it has no X (Wayland alone). The exit handler came with libX11 1.7.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    const auto set_exit_handler = reinterpret_cast<SetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    const auto set_io_handler = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (set_exit_handler && set_io_handler) {
        set_exit_handler(info.info.x11.display, note_loss, nullptr);
        set_io_handler(say_connection_lost);
    }
    dlclose(x11);  // SDL holds it loaded
#else
    (void)window;
#endif
}

bool display_lost() { return lost; }

}  // namespace window
