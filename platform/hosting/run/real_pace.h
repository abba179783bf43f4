// Where the game's waits end in real time. The game's clock moves only while the game waits, so
// a wait that lasted what it asks for from its own start would let the drawing between waits
// lengthen every frame. Instead the waits end at times anchored on the run: the game's clock
// showing T is real time origin + T (at the watcher's speed, T scaled). When the run falls
// behind that by more than a frame (a long draw), it starts afresh from the present rather than
// rushing through short frames to catch up; so it does when it gets as far ahead (a wait for a
// key that was already there moves the game's clock a millisecond), and when the speed changes.
#pragma once

#include <optional>

#include "platform/clocks.h"
#include "platform/hosting/run/watching.h"

namespace platform {

class RealPace {
public:
    // How far the run may be off before it is anchored afresh: one of the game's frames.
    static constexpr microseconds slack{10'000};

    // When, in real time, a wait from `from` until `until` on the game's clock ends, `real_now`
    // being real time now; never before then. Not for an unlimited speed.
    RealTime deadline(GameTime from, GameTime until, RealTime real_now, Speed speed = {});

    // Where the game's clock stands at `real_now` on this pace; `otherwise` before any wait.
    GameTime at(RealTime real_now, GameTime otherwise) const;

    // The next wait anchors the pace afresh (after a pause, say).
    void restart() { anchor_.reset(); }

private:
    struct Anchor {
        RealTime real;
        GameTime game;
        Speed speed;
    };
    std::optional<Anchor> anchor_;
};

}  // namespace platform
