// A run played live and kept so that the simulator can repeat it exactly.
//
// Beside real time the run keeps the simulator's clock, which moves only while the game waits,
// and by what the game waits for: drawing takes it no time. A key typed live is let into the
// game's queue only at a call where a replay of the run would type it too, and stamped with
// that clock: at the first look at the keys since the clock last moved. A key that comes later
// waits for the clock's next move; nothing a player can see changes, since the waits themselves
// still take real time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/clocks.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/key_queue.h"

namespace platform {

// Where the keys let into the game go on record.
class KeyLog {
public:
    virtual ~KeyLog() = default;
    // `keys` came into the game's queue, in this order, when the clock showed `at_ms`.
    virtual void typed(std::int64_t at_ms, std::span<const ScriptedKey> keys) = 0;
    // The clock came to `at_ms`, with or without keys: a log may note it, so that what a crash
    // leaves still says how far the run got.
    virtual void reached(std::int64_t) {}
};

class LiveRun {
public:
    explicit LiveRun(KeyLog* log = nullptr) : log_(log) {}
    // Live from `from` on, where a replay's keys had their first look (a game taken over).
    LiveRun(KeyLog* log, GameTime from) : now_(from), looked_at_(from), log_(log) {}

    // The game's clock, in whole milliseconds.
    GameTime now() const { return now_; }

    // Where the host puts keys as they are typed. A keyboard types 0 only before a scan code.
    KeyQueue& arrivals() { return arrivals_; }

    // The host looks at the keys without waiting (kbhit, and every call that takes keys).
    void look(KeyQueue& queue);
    // The game waited until `until`; the keys that came meanwhile are let in.
    void waited_until(GameTime until, KeyQueue& queue);
    // The game waited for a key for `real_wait` of real time: the clock moves on by as much, in
    // whole milliseconds and at least one, and the keys that came are let in.
    void waited_for_key(microseconds real_wait, KeyQueue& queue);

private:
    GameTime now_{};
    std::optional<GameTime> looked_at_;
    KeyQueue arrivals_;
    std::vector<ScriptedKey> admitted_;
    KeyLog* log_;
};

}  // namespace platform
