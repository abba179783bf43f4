#include "window/program/event_wait.h"

namespace window {

// SDL times its wait for window messages with a message timer (SetTimer), which Windows never
// fires sooner than 10 ms (USER_TIMER_MINIMUM) after it is set: asked for less, the wait
// overruns a 10 ms frame every time. A message that brings SDL no event sets the timer afresh
// for what is left, so the wait may end up to 10 ms after the last such message; the margin
// covers that, and the timer's lateness of up to a tick (1 ms with the timer period SDL asks
// for).
const EventWaitLimits sdl_event_wait_limits{.margin_us = 12'000, .shortest_us = 10'000};

}  // namespace window
