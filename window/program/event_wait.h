// How the event loop's waits are slept: first in SDL's wait for events, which an event ends
// early so that the window keeps answering, then in one precise sleep (stop_signals.h) that
// ends the wait on time. SDL's wait is given only as much of a wait as this system's keeps to
// its timeout.
#pragma once

#include <cstdint>
#include <optional>

namespace window {

struct EventWaitLimits {
    // Left free at the end of SDL's wait, for the precise sleep: as much as that wait may
    // overrun its timeout.
    std::int64_t margin_us;
    // SDL's wait never ends sooner than this, whatever timeout it is given.
    std::int64_t shortest_us;
};

// This system's (event_wait_<system>.cpp).
extern const EventWaitLimits sdl_event_wait_limits;

// The timeout, in whole milliseconds, of SDL's wait for events when `left_us` remain until the
// wake-up; none when the precise sleep is to take all of it.
std::optional<int> event_wait_timeout_ms(std::int64_t left_us, const EventWaitLimits& limits);

}  // namespace window
