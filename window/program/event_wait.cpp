/*
 * Turns the microseconds left before a wake-up into a whole-millisecond timeout, with a margin
 * held back.
 */
#include "window/program/event_wait.h"

#include <algorithm>
#include <limits>

namespace window {

std::optional<int> event_wait_timeout_ms(std::int64_t left_us, const EventWaitLimits& limits) {
    const std::int64_t wait_us = left_us - limits.margin_us;
    if (wait_us <= limits.shortest_us) return std::nullopt;
    // Rounds down, so the margin stays whole: 15500 left less a margin of 1000 gives 14.
    return static_cast<int>(std::min<std::int64_t>(wait_us / 1000, std::numeric_limits<int>::max()));
}

}  // namespace window
