/*
 * Checks how long a wait for events may be asked to last when a wake-up is due. A table fixes
 * exact timeouts for two sets of limits, then a sweep over the time left checks a lower and an
 * upper bound for those two and for sdl_event_wait_limits.
 */
#include "window/program/event_wait.h"

#include <gtest/gtest.h>

#include <optional>

namespace window {
namespace {

// A wait for events that keeps to its timeout within a millisecond, as SDL's on X11 and Wayland.
constexpr EventWaitLimits polled{.margin_us = 1000, .shortest_us = 1000};
// One that never ends sooner than 10 ms and may overrun by 12, as SDL's on Windows.
constexpr EventWaitLimits message_timer{.margin_us = 12'000, .shortest_us = 10'000};

struct Case {
    const char* what;
    EventWaitLimits limits;
    std::int64_t left_us;
    std::optional<int> timeout_ms;
};

// A timeout here is the time left less the margin, in whole milliseconds rounded down: 9800 - 1000
// = 8800 us gives 8. None is given until more than margin plus shortest is left, so 22'000 gives
// none and 22'001 gives 10. The last row is capped at the largest int.
const Case cases[] = {
    {"polled: a wake-up already past", polled, -5000, std::nullopt},
    {"polled: the last 2 ms are slept precisely", polled, 2000, std::nullopt},
    {"polled: just over 2 ms leaves at least one to spare", polled, 2001, 1},
    {"polled: the whole milliseconds before the last one", polled, 2999, 1},
    {"polled: a frame", polled, 9800, 8},
    {"polled: a second", polled, 1'000'000, 999},
    {"message timer: a frame is slept precisely", message_timer, 10'000, std::nullopt},
    {"message timer: not while the timer would overrun the wake-up", message_timer, 22'000, std::nullopt},
    {"message timer: its shortest wait, once it fits", message_timer, 22'001, 10},
    {"message timer: the 100 ms stand-still", message_timer, 100'000, 88},
    {"a wait longer than an int of milliseconds", polled, std::int64_t{1} << 50, 2'147'483'647},
};

TEST(EventWait, TimeoutForWhatIsLeft) {
    for (const Case& c : cases) EXPECT_EQ(event_wait_timeout_ms(c.left_us, c.limits), c.timeout_ms) << c.what;
}

TEST(EventWait, NeverAsksForLessThanTheWaitKeepsNorOverrunsTheWakeUp) {
    for (const EventWaitLimits& limits : {polled, message_timer, sdl_event_wait_limits})
        for (std::int64_t left_us = 0; left_us < 50'000; left_us += 7) {
            const auto timeout_ms = event_wait_timeout_ms(left_us, limits);
            if (!timeout_ms) continue;
            EXPECT_GE(std::int64_t{*timeout_ms} * 1000, limits.shortest_us) << left_us;
            // Even an overrun by the full margin must end by the wake-up: with 22'001 left, 10'000
            // + 12'000 = 22'000.
            EXPECT_LE(std::int64_t{*timeout_ms} * 1000 + limits.margin_us, left_us) << left_us;
        }
}

}  // namespace
}  // namespace window
