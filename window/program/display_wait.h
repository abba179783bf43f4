// How the event loop sleeps until the display's next event. On X11, SDL's own wait is woken from
// other threads through a second connection that SDL opens to the server, and that connection
// keeps the X library's exit on a lost connection: a wake sent once the server is gone (the quit
// that the loss itself pushes, a stop signal's, a sound device's news) would end the program at
// once with EXIT's status and nothing written. So on X11 the loop sleeps in a poll of the
// window's own connection, whose loss the game hears (display_lost.h), and of a wake of its own,
// and SDL never sends its wake; on other displays it sleeps in SDL's wait.
#pragma once

#include <SDL_video.h>

namespace window {

// From now on the waits watch `window`'s own X11 connection (on other displays, nothing changes).
void wait_on_window_connection(SDL_Window* window);

// Until an event comes, wake_display_wait is called or `timeout_ms` pass.
void wait_for_display_events(int timeout_ms);

// Ends the wait now or the next one; from any thread, and safe in a signal handler.
void wake_display_wait();

}  // namespace window
