// Where the game's waits end in real time. The simulator's clock moves only while the game
// waits, so a wait that lasted what it asks for from its own start would let the drawing
// between waits lengthen every frame. Instead the waits end at times anchored on the run: the
// game's clock showing T is real time origin + T. When the run falls behind that by more than
// a frame (a long draw, a window frozen while the player is away), it starts afresh from the
// present rather than rushing through short frames to catch up; so it does when it gets as far
// ahead (a wait for a key that was already there moves the game's clock a millisecond).
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class RealPace {
public:
    // How far the run may be off before it is anchored afresh: one of the game's frames.
    static constexpr std::int64_t slack_us = 10'000;

    // When, in real time, a wait from `from_us` until `until_us` on the game's clock ends,
    // `real_now_us` being real time now; never before then.
    std::int64_t deadline_us(std::int64_t from_us, std::int64_t until_us, std::int64_t real_now_us);

private:
    // Real time when the game's clock showed 0; none before the first wait.
    std::optional<std::int64_t> origin_us_;
};

}  // namespace platform
