// What a program that runs the game provides to the run (run.h): a display, real time, sleep,
// a keyboard, a speaker and a way to end. Everything else about a run is the run's, written once.
#pragma once

#include <optional>

#include "platform/clocks.h"
#include "platform/drawing/picture.h"
#include "platform/hosting/run/run_end.h"
#include "platform/hosting/run/watching.h"
#include "platform/key_queue.h"

namespace platform {

class Device {
public:
    // A sleep with no deadline: it ends only at a key, or when the run is to stop.
    static constexpr RealTime no_deadline = RealTime::max();

    virtual ~Device() = default;

    // Opens the display for the game's graphics; false when there is none.
    virtual bool open_display() = 0;
    // The picture to show from now on, as the display allows.
    virtual void show(const Picture& picture) = 0;
    // Real time, on a clock of the device's own that never goes back.
    virtual RealTime now() = 0;
    // Returns at `deadline`, or earlier when a key comes into `typed` and `until_key` says so,
    // when the run is to stop (stop_asked), when the player went away (away) or asked for
    // another moment (seek_asked). Keys typed meanwhile go into `typed`.
    virtual void sleep_until(RealTime deadline, KeyQueue& typed, bool until_key) = 0;
    // Puts the keys typed by now into `typed`, without waiting.
    virtual void take_keys(KeyQueue& typed) = 0;
    // Why the run is to stop, when the player or the system asked it to.
    virtual std::optional<EndReason> stop_asked() { return std::nullopt; }
    // The speaker plays `hz` (0: silent) from now on.
    virtual void sound(int hz) = 0;

    // The player is elsewhere (the window hidden, the page in another tab): the game stands
    // still until they are back.
    virtual bool away() { return false; }
    // Returns when the player is back, or the run is to stop; keys meanwhile go into `typed`.
    virtual void wait_while_away(KeyQueue&) {}

    // The run works through a replay at full speed and shows nothing: the device answers what
    // the system asks of it (and on the page lets the browser breathe). Called a few times a
    // second of real time.
    virtual void keep_answering(KeyQueue& typed) { take_keys(typed); }

    // Where the watched replay stands, whenever that changes; none once nobody watches (the
    // game is live). A device may show it less often than it is told.
    virtual void watching(const std::optional<WatchState>&) {}
    // The game stands still at `at` until the player's first key (a resumed game); none once
    // it plays on.
    virtual void resuming(const std::optional<GameTime>&) {}
    // A moment of the watched replay the player asked for by other means than a key (the
    // page's timeline), once.
    virtual std::optional<GameTime> seek_asked() { return std::nullopt; }

    // Hands `end` back to whoever started the run (session.h), leaving the game's stack. The
    // native programs throw it; the page, built without exceptions, unwinds otherwise.
    [[noreturn]] virtual void end(const RunEnd& end) { throw end; }
};

}  // namespace platform
