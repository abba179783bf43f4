// Watching a replay as one watches a video: the controls, the speeds, and the words that say
// where the replay stands. Every program that watches (the window, the page) uses these, so a
// key does the same everywhere and the words read the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clocks.h"

namespace platform {

// How fast a watched replay plays: 1/8x, 1/4x, 1/2x, 1x, 2x, 4x, 8x, or as fast as the machine
// allows.
class Speed {
public:
    constexpr Speed() = default;  // 1x

    Speed slower() const { return Speed(step_ > 0 ? step_ - 1 : step_); }
    Speed faster() const { return Speed(step_ < unlimited_step ? step_ + 1 : step_); }
    bool unlimited() const { return step_ == unlimited_step; }

    // The real time that `game` of the game's clock takes at this speed; not when unlimited.
    microseconds real_for(microseconds game) const;
    // The game's time that `real` of real time plays; not when unlimited.
    microseconds game_for(microseconds real) const;

    // "1/8x", "1x", "8x", "max".
    std::string told() const;

    friend bool operator==(Speed, Speed) = default;

private:
    static constexpr int normal_step = 3;
    static constexpr int unlimited_step = 7;
    explicit constexpr Speed(int step) : step_(step) {}
    int step_ = normal_step;
};

// What a key does while a replay is watched (mpv's keys).
enum class WatchAction {
    pause_or_play,  // Space
    next_frame,     // '.': one frame on, then paused
    seek_by,        // Left and Right 5 s, Down and Up 60 s
    to_start,       // Home
    to_end,         // End: the replay's last moment
    slower,         // '['
    faster,         // ']'
    normal_speed,   // Backspace
    take_over,      // Enter: the player plays on from here
    stop,           // Esc: stops watching
};

struct WatchCommand {
    WatchAction action;
    milliseconds by{};  // seek_by
};

// The command of the key the game would receive as `code` (`extended`: 0 and then the scan
// code); none for a key of no meaning to a watcher.
std::optional<WatchCommand> watch_command(std::uint8_t code, bool extended);

// One frame of the game, which draws at 100 Hz: what '.' shows.
inline constexpr microseconds frame_length{10'000};

// Where a watched replay stands, for the program to show.
struct WatchState {
    GameTime at;
    GameTime length;  // the replay's last moment
    Speed speed;
    bool paused = false;
};

// "1:23.40": minutes, seconds and hundredths of the game's clock ("1:02:03.40" past an hour).
std::string clock_told(GameTime at);

// "watching 1:23.40 of 10:02.10, 2x" (", paused" while paused).
std::string watching_told(const WatchState& state);

// "resumed at 3:12.00: a key plays on", while a resumed game stands still.
std::string resuming_told(GameTime at);

}  // namespace platform
