// Everything the platform needs from what runs the game: a host is whatever shows the picture,
// keeps the time, delivers the keys and sounds the speaker, and each program that runs the game
// implements this once. The platform calls these from the game's thread only.
#pragma once

#include <cstdint>

#include "platform/key_queue.h"
#include "platform/drawing/picture.h"

namespace platform {

class Host {
public:
    virtual ~Host() = default;

    // Open the display for initgraph. False when there is none: graphics then fail to start.
    virtual bool open_display() = 0;

    // The game is about to wait (delay, or getch on an empty queue): show the picture as it
    // stands. A host may skip a call that comes before its display could show another frame.
    virtual void show(const Picture& picture) = 0;

    // Monotonic time in microseconds since the run began. Waits are measured on this clock.
    virtual std::int64_t now_us() = 0;

    // What the trace's records are stamped with: now_us(), unless the host is asked to trace
    // on another clock (a live host's real time, say).
    virtual std::int64_t trace_clock_us() { return now_us(); }

    // Seconds of the wall clock, for time().
    virtual std::int64_t wall_seconds() = 0;

    // Move the key codes that have arrived by now into the queue.
    virtual void pump_keys(KeyQueue& queue) = 0;

    // Return when now_us() has reached `until_us`, taking in keys that arrive meanwhile.
    virtual void wait_until(std::int64_t until_us, KeyQueue& queue) = 0;

    // Return when the queue holds at least one code. A host that will never deliver another
    // key ends the run here (end_waiting_for_key).
    virtual void wait_for_key(KeyQueue& queue) = 0;

    // The speaker now plays `hz` (0: silent), from now_us() on.
    virtual void speaker(int hz) = 0;

    // The program ends with `status`. Does not return.
    [[noreturn]] virtual void end(int status) = 0;
};

}  // namespace platform
