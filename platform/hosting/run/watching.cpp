/*
 * Turns a watcher's keys into commands, converts between game time and real time at a chosen
 * speed, and words where a replay stands. A speed is a step that counts powers of two from the
 * normal one, so conversions are whole multiplications or divisions. Nothing here keeps state:
 * acting on a command is the caller's part.
 */
#include "platform/hosting/run/watching.h"

#include <cstdio>

#include "platform/scan_codes.h"

namespace platform {

namespace {

constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t backspace = 8;

}  // namespace

// Each step from normal doubles or halves. At step 0 (1/8x) 10,000 us of the game take 80,000 us;
// at step 5 (4x) they take 2,500. The unlimited step would count as 16x, so callers must ask
// unlimited() first.
microseconds Speed::real_for(microseconds game) const {
    return step_ <= normal_step ? game * (1 << (normal_step - step_)) : game / (1 << (step_ - normal_step));
}

// Slow speeds round down: at 1/8x, 7 us of real time play nothing, so adding up many tiny spans
// would lose time.
microseconds Speed::game_for(microseconds real) const {
    return step_ <= normal_step ? real / (1 << (normal_step - step_)) : real * (1 << (step_ - normal_step));
}

std::string Speed::told() const {
    if (unlimited()) return "max";
    if (step_ < normal_step) return "1/" + std::to_string(1 << (normal_step - step_)) + "x";
    return std::to_string(1 << (step_ - normal_step)) + "x";
}

std::optional<WatchCommand> watch_command(std::uint8_t code, bool extended) {
    using std::chrono::seconds;
    // Extended codes are scan codes and the others are characters, so one number can mean
    // different keys and the two sets are matched apart.
    if (extended) {
        switch (code) {
            case scan::left:
                return WatchCommand{WatchAction::seek_by, -seconds{5}};
            case scan::right:
                return WatchCommand{WatchAction::seek_by, seconds{5}};
            case scan::up:
                return WatchCommand{WatchAction::seek_by, seconds{60}};
            case scan::down:
                return WatchCommand{WatchAction::seek_by, -seconds{60}};
            case scan::home:
                return WatchCommand{WatchAction::to_start};
            case scan::end:
                return WatchCommand{WatchAction::to_end};
            default:
                return std::nullopt;
        }
    }
    switch (code) {
        case ' ':
            return WatchCommand{WatchAction::pause_or_play};
        case '.':
            return WatchCommand{WatchAction::next_frame};
        case '[':
            return WatchCommand{WatchAction::slower};
        case ']':
            return WatchCommand{WatchAction::faster};
        case backspace:
            return WatchCommand{WatchAction::normal_speed};
        case enter:
            return WatchCommand{WatchAction::take_over};
        case esc:
            return WatchCommand{WatchAction::stop};
        default:
            return std::nullopt;
    }
}

std::string clock_told(GameTime at) {
    // Rounds down, so the clock never reads ahead: 83,409 ms gives 8,340 hundredths, told as
    // "1:23.40".
    const std::int64_t hundredths = std::chrono::floor<milliseconds>(at.time_since_epoch()).count() / 10;
    const std::int64_t seconds = hundredths / 100;
    char text[40];
    // Minutes wrap at 60 only in this form, from exactly one hour on: 3,600 s reads "1:00:00.00".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                      static_cast<long long>(hundredths % 100));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60), static_cast<long long>(hundredths % 100));
    return text;
}

std::string watching_told(const WatchState& state) {
    return "watching " + clock_told(state.at) + " of " + clock_told(state.length) + ", " +
           state.speed.told() + (state.paused ? ", paused" : "");
}

std::string resuming_told(GameTime at) { return "resumed at " + clock_told(at) + ": a key plays on"; }

}  // namespace platform
