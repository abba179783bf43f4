// What a program that runs the game provides to the run (run.h): a display, real time, sleep,
// a keyboard, a speaker and a way to end. Everything else about a run is the run's, written once.
#pragma once

#include <optional>

#include "platform/clocks.h"
#include "platform/drawing/picture.h"
#include "platform/hosting/run_end.h"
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
    // Real time since the run began.
    virtual RealTime now() = 0;
    // Returns at `deadline`, or earlier when a key comes into `typed` and `until_key` says so,
    // or when the run is to stop (stop_asked). Keys typed meanwhile go into `typed`.
    virtual void sleep_until(RealTime deadline, KeyQueue& typed, bool until_key) = 0;
    // Puts the keys typed by now into `typed`, without waiting.
    virtual void take_keys(KeyQueue& typed) = 0;
    // Why the run is to stop, when the player or the system asked it to.
    virtual std::optional<EndReason> stop_asked() { return std::nullopt; }
    // The speaker plays `hz` (0: silent) from now on.
    virtual void sound(int hz) = 0;
    // The run is over, as `end` says; its record is written. Ends the program, or hands `end`
    // to whoever started the run.
    [[noreturn]] virtual void end(const RunEnd& end) = 0;
};

}  // namespace platform
