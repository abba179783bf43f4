// Everything the machine needs from what runs the game. In the programs this is the one run
// (platform/hosting/run/run.h) over a device; tests and tools may bring their own. The platform
// calls these from the game's thread only.
#pragma once

#include "platform/clocks.h"
#include "platform/drawing/picture.h"
#include "platform/key_queue.h"

namespace platform {

class Host {
public:
    virtual ~Host() = default;

    // Open the display for initgraph. False when there is none: graphics then fail to start.
    virtual bool open_display() = 0;

    // The game is about to wait (delay, or getch on an empty queue): show the picture as it
    // stands. A host may skip a call that comes before its display could show another frame.
    virtual void show(const Picture& picture) = 0;

    // The game's clock. Waits are measured on it.
    virtual GameTime now() = 0;

    // What the trace's records are stamped with: the game's clock, unless the run is asked to
    // trace on real time.
    virtual TraceTime trace_time() { return on_trace_clock(now()); }

    // What time() reads.
    virtual WallTime wall_time() = 0;

    // Move the key codes that have arrived by now into the queue.
    virtual void pump_keys(KeyQueue& queue) = 0;

    // Return when the game's clock has reached `until`, taking in keys that arrive meanwhile.
    virtual void wait_until(GameTime until, KeyQueue& queue) = 0;

    // Return when the queue holds at least one code. A host that will never deliver another
    // key ends the run here.
    virtual void wait_for_key(KeyQueue& queue) = 0;

    // The speaker now plays `hz` (0: silent), from now on.
    virtual void speaker(int hz) = 0;

    // The program ends with `status`. Does not return.
    [[noreturn]] virtual void end(int status) = 0;
};

}  // namespace platform
