// The desktop side of a window host: the window with its picture, the sound card, and the
// waits in between, which sleep instead of spinning and keep the window answering.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/drawing/picture.h"
#include "platform/key_queue.h"
#include "window/input/gamepads.h"
#include "window/input/own_keys.h"
#include "window/presentation/idle_pointer.h"
#include "window/presentation/video.h"
#include "window/program/monotonic_clock.h"
#include "window/program/stop_signals.h"
#include "window/settings/settings.h"
#include "window/sound/audio.h"

namespace window {

class EventLoop {
public:
    static constexpr std::int64_t forever = std::numeric_limits<std::int64_t>::max();

    // `program` starts the one line that says the game runs silent.
    EventLoop(const MonotonicClock& clock, std::string_view program, const Settings& settings = {});
    // Before the members end SDL's parts, no stop may be waking SDL.
    ~EventLoop() { stop_waking_sdl(); }
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Opens the window and the sound. False when there is no display; `error()` says why. No
    // sound device only costs the sound.
    bool open();
    const std::string& error() const { return video_.error(); }

    // The picture to show from the next wait on.
    void show(const platform::Picture& picture);

    // Answers the window's events that have come; typed keys go into `keys` unless it is null.
    void handle_events(platform::KeyQueue* keys);

    // Waits until the clock reaches `until_us`, or `keys` receives a code when `until_key`,
    // or the window is closed, or the player goes away. Meanwhile the picture is shown as the
    // display allows, in such a way that the wait never gets longer.
    void wait(std::int64_t until_us, platform::KeyQueue* keys, bool until_key);

    // The player is elsewhere: the window lost the focus or was minimised (unless the settings
    // keep the game going then).
    bool away() const { return settings_.freeze_when_away && (!focused_ || minimised_); }
    // Answers the window's events, silent, until the player is back or the window is closed.
    void wait_while_away(platform::KeyQueue* keys);

    // The title says `state` after the game's name; empty: the name alone.
    void show_state(const std::string& state) { video_.show_state(state); }

    // The player closed the window, or the process was asked to stop (see stop_signals.h).
    bool close_requested() const { return close_requested_ || stop_requested(); }

    void speaker(std::int64_t at_us, int hz) { speaker_.set_tone(at_us, hz); }

    // The settings as the player has them now: those the window opened with, changed by
    // switching full screen and resizing. Only once open.
    Settings current_settings() const;
    bool is_open() const { return open_; }

private:
    void save_screenshot_of_picture();
    void handle_key(const SDL_Keysym& pressed, bool repeat, platform::KeyQueue* keys);
    // Presents if the display is due for a frame and the present would end before `deadline_us`.
    void present_if_due(std::int64_t deadline_us);
    // When the next present may happen inside the wait for the last deadline present_if_due
    // had; `forever` when there is nothing to show, or when the next wait will show it.
    std::int64_t next_present_us() const;
    // What the present budget holds at `at_us`, in microseconds of refresh: a present takes
    // a refresh interval of it.
    std::int64_t present_budget_us(std::int64_t at_us) const;
    std::int64_t fullest_present_budget_us() const { return refresh_interval_us_ + refresh_interval_us_ / 2; }
    void sleep_until(std::int64_t wake_us);

    const MonotonicClock& clock_;
    std::string program_;
    Settings settings_;
    OwnKeyboard own_keys_{settings_.own_keys};
    Video video_;
    Gamepads gamepads_;
    Speaker speaker_{clock_};
    IdlePointer pointer_{clock_.now_us()};
    bool open_ = false;
    bool close_requested_ = false;
    bool focused_ = true;  // until the system says otherwise: a window may never get the focus
    bool minimised_ = false;

    const platform::Picture* picture_ = nullptr;
    bool picture_changed_ = false;  // since it was last presented
    bool repaint_needed_ = false;   // the window was exposed or resized
    std::int64_t refresh_interval_us_ = 0;
    std::int64_t present_budget_us_ = 0;  // at budget_at_us_
    std::int64_t budget_at_us_ = 0;
    std::int64_t deadline_us_ = forever;  // of the wait present_if_due last looked at
    int waits_until_key_drawn_ = 0;       // how many waits begin before a key typed is drawn
    std::int64_t present_cost_us_ = 0;
};

}  // namespace window
