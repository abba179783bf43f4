#include "window/program/event_wait.h"

namespace window {

// SDL waits for the display's events (X11, Wayland) in a poll of its connection, which ends
// within a fraction of a millisecond of its timeout; a timeout under a millisecond would only
// look.
const EventWaitLimits sdl_event_wait_limits{.margin_us = 1000, .shortest_us = 1000};

}  // namespace window
