// A key script played against a clock: the keys typed at their times, the run's time limit, and
// the ways a run ends. Every host that plays a script waits through here, whether its clock
// jumps (the simulator) or runs in real time (a window).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/key_queue.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/scripted_keyboard.h"

namespace platform {

enum class EndReason { exit, waiting_for_key, time_limit };

// Thrown when the run is over, so that the game's stack unwinds to whoever started it.
struct RunEnd {
    EndReason reason;
    int status;  // for EndReason::exit
    std::int64_t at_us;
};

// The clock a script is played against.
class ScriptClock {
public:
    virtual ~ScriptClock() = default;
    virtual std::int64_t now_us() = 0;
    // Lets the clock run on to `until_us`.
    virtual void pass_until(std::int64_t until_us) = 0;
};

class ScriptPlayer {
public:
    // `keys` in time order. A wait that would take the clock past `limit_us` ends the run.
    ScriptPlayer(std::vector<ScriptedKey> keys, std::int64_t limit_us, ScriptClock& clock);

    void pump_keys(KeyQueue& queue);
    void wait_until(std::int64_t until_us, KeyQueue& queue);
    // Runs the clock on to the next key; with none left the run ends waiting for one.
    void wait_for_key(KeyQueue& queue);
    [[noreturn]] void end(int status);
    // Whether the script has a key still to type, for a host that cannot catch the run's end.
    bool keys_left() const { return keyboard_.next_key_us().has_value(); }

private:
    [[noreturn]] void end_run(EndReason reason, int status = 0);

    std::vector<ScriptedKey> keys_;
    std::int64_t limit_us_;
    ScriptClock& clock_;
    ScriptedKeyboard keyboard_{keys_};
};

}  // namespace platform
