// The window program's event loop: it answers the window's events, turns typed keys and pads
// into the game's codes, and sleeps through the game's waits while the picture is presented as
// the display allows. The window itself is Video's (video.h).
#include "window/program/event_loop.h"

#include <SDL.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstdio>

#include "window/input/key_map.h"
#include "window/presentation/screenshot.h"
#include "window/program/display_wait.h"
#include "window/program/event_wait.h"
#include "window/program/stop_signals.h"

namespace window {

namespace {

// Events and stop signals wake a wait at once; this only bounds a wait on a clock gone wrong.
constexpr std::int64_t longest_idle_us = 1'000'000;
// Kept free at the end of a wait in case a present runs longer than it did before.
constexpr std::int64_t present_margin_us = 500;
#if defined(__linux__)
constexpr unsigned long timer_slack_ns = 1000;
#endif

}  // namespace

EventLoop::EventLoop(const MonotonicClock& clock, std::string_view program, const Settings& settings)
    : clock_(clock), program_(program), settings_(settings) {
    // From the start, so that a stop before the window is open ends the game the same way.
    listen_for_stop_signals();
}

bool EventLoop::open() {
#if defined(__linux__)
    // The kernel may otherwise end a sleep up to 50 us late to group wake-ups; a delay should
    // end when it is due.
    prctl(PR_SET_TIMERSLACK, timer_slack_ns);
#endif
    if (!video_.open({settings_.window_width, settings_.window_height}, settings_.fullscreen, settings_.fit,
                     settings_.renderer))
        return false;
    if (!video_.renderer_refused().empty())
        std::fprintf(stderr, "%s: no GPU renderer (%s): the processor draws the picture\n", program_.c_str(),
                     video_.renderer_refused().c_str());
    if (!settings_.mute && !speaker_.open(settings_.volume))
        std::fprintf(stderr, "%s: no sound (%s): the game runs silent\n", program_.c_str(),
                     speaker_.error().c_str());
    gamepads_.open();
    refresh_interval_us_ = video_.refresh_interval_us();
    budget_at_us_ = clock_.now_us();
    present_budget_us_ = fullest_present_budget_us();
    open_ = true;
    return true;
}

Settings EventLoop::current_settings() const {
    Settings now = settings_;
    now.fullscreen = video_.fullscreen();
    now.window_width = video_.windowed_size().x;
    now.window_height = video_.windowed_size().y;
    return now;
}

void EventLoop::show(const platform::Picture& picture) {
    picture_ = &picture;
    picture_changed_ = true;
}

void EventLoop::handle_events(platform::KeyQueue* keys) {
    if (!open_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                close_requested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    repaint_needed_ = true;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    video_.note_resized({event.window.data1, event.window.data2});
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimised_ = false;
                break;
            case SDL_KEYDOWN:
                handle_key(event.key.keysym, event.key.repeat != 0, keys);
                break;
            case SDL_MOUSEMOTION:
                // Full screen keeps it hidden.
                if (pointer_.moved(clock_.now_us()) && !video_.fullscreen()) SDL_ShowCursor(SDL_ENABLE);
                break;
            case SDL_TEXTINPUT:
                if (own_keys_.text_is_its()) break;
                if (keys)
                    for (const std::uint8_t code : codes_for_text(event.text.text)) {
                        keys->push(platform::plain_key(code));
                        waits_until_key_drawn_ = 1;
                    }
                break;
            default:
                gamepads_.handle(event, clock_.now_us(), keys);
                break;
        }
    }
    gamepads_.type_due(clock_.now_us(), keys);
    if (pointer_.hide_due(clock_.now_us())) SDL_ShowCursor(SDL_DISABLE);
}

void EventLoop::handle_key(const SDL_Keysym& pressed, bool repeat, platform::KeyQueue* keys) {
    const SDL_Scancode scancode = pressed.scancode;
    const std::uint16_t modifiers = pressed.mod;
    // A PC's Print Screen gave the program no key code either; the game never reads F12.
    if (is_screenshot_key(scancode)) {
        if (!repeat) save_screenshot_of_picture();
        return;
    }
    if (is_fullscreen_toggle(scancode, modifiers)) {
        // Holding the key must not make the window flicker between the two.
        if (!repeat) video_.toggle_fullscreen();
        return;
    }
    const auto own = own_keys_.key_down(pressed.sym);
    if (!keys) return;
    const auto key = own ? own : key_for_scancode(scancode, modifiers);
    if (!key) return;
    keys->push({key->extended, key->code});
    // The game reads an extended key's two codes a frame apart.
    waits_until_key_drawn_ = key->extended ? 2 : 1;
}

void EventLoop::wait_while_away(platform::KeyQueue* keys) {
    speaker_.pause();
    video_.show_away(true);
    while (away() && !close_requested()) {
        present_if_due(forever);
        wait_for_display_events(static_cast<int>(longest_idle_us / 1000));
        handle_events(keys);
    }
    video_.show_away(false);
    speaker_.resume(clock_.now_us());
}

void EventLoop::save_screenshot_of_picture() {
    if (!picture_) return;
    try {
        std::printf("%s\n", save_screenshot(*picture_).c_str());
        std::fflush(stdout);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: no screenshot: %s\n", program_.c_str(), failure.what());
    }
}

void EventLoop::wait(std::int64_t until_us, platform::KeyQueue* keys, bool until_key) {
    for (;;) {
        handle_events(keys);
        // The run stands still while the player is away (platform/hosting/run/run.h).
        if (close_requested() || (until_key && keys && !keys->empty()) || away()) return;
        if (clock_.now_us() >= until_us) return;
        present_if_due(until_us);
        const std::int64_t now = clock_.now_us();
        if (now >= until_us) return;
        // A present that is due now did not fit before the deadline: it waits for the next wait.
        const std::int64_t present_at = next_present_us();
        const std::int64_t wake = std::min({present_at > now ? std::min(until_us, present_at) : until_us,
                                            gamepads_.next_repeat_us(), pointer_.hide_at_us()});
        sleep_until(std::min(wake, now + longest_idle_us));
    }
}

// Presents are paced by a budget that fills by one present a refresh interval, up to one and
// a half: a frame the game has just drawn is handed to the display at once whenever the budget
// holds a present, so that a key is shown as soon as it is drawn, while over any second the
// window presents no more often than the display refreshes. The half to spare is what lets
// the game's 10 ms frames be shown three in every five at the moment each is drawn, instead of
// waiting for slots of a clock of the window's own. The frame that shows a key typed live (the
// next, or for an arrow the one after) may draw on the budget down to nothing, to be shown at
// once too: the frames after it are shown the fewer. Inside a wait, a picture not shown at its
// start is presented only where the wait goes on for a refresh interval more: otherwise the
// next frame, soon drawn, is shown in its place.
std::int64_t EventLoop::present_budget_us(std::int64_t at_us) const {
    return std::min(fullest_present_budget_us(), present_budget_us_ + (at_us - budget_at_us_));
}

std::int64_t EventLoop::next_present_us() const {
    if (!open_ || !(picture_changed_ || repaint_needed_)) return forever;
    const std::int64_t now = clock_.now_us();
    const std::int64_t due = now + std::max<std::int64_t>(0, refresh_interval_us_ - present_budget_us(now));
    return deadline_us_ == forever || deadline_us_ - due >= refresh_interval_us_ ? due : forever;
}

void EventLoop::present_if_due(std::int64_t deadline_us) {
    const std::int64_t now = clock_.now_us();
    // A new deadline is a new wait: the game has just drawn, or has nothing new.
    const bool wait_begins = deadline_us != deadline_us_;
    deadline_us_ = deadline_us;
    const bool shows_a_key = wait_begins && waits_until_key_drawn_ > 0 && --waits_until_key_drawn_ == 0;
    if (!open_ || !(picture_changed_ || repaint_needed_) ||
        present_budget_us(now) < (shows_a_key ? 0 : refresh_interval_us_))
        return;
    if (!wait_begins && next_present_us() > now) return;
    if (deadline_us != forever && now + present_cost_us_ + present_margin_us > deadline_us) {
        // Forgotten a little at each present it prevents, so that one slow present (the first
        // one, say) cannot hold the picture back for good.
        present_cost_us_ -= present_cost_us_ / 8;
        return;
    }
    if (picture_changed_ && picture_)
        video_.present(*picture_, repaint_needed_);
    else
        video_.repaint();
    picture_changed_ = false;
    repaint_needed_ = false;
    present_budget_us_ = present_budget_us(now) - refresh_interval_us_;
    budget_at_us_ = now;
    // A slow present counts at once; the estimate forgets it slowly.
    const std::int64_t cost = clock_.now_us() - now;
    present_cost_us_ = std::max(cost, present_cost_us_ - present_cost_us_ / 8);
}

void EventLoop::sleep_until(std::int64_t wake_us) {
    if (const auto timeout_ms = event_wait_timeout_ms(wake_us - clock_.now_us(), sdl_event_wait_limits);
        timeout_ms && open_) {
        // Returns early when an event comes; the caller's loop answers it and sleeps again.
        wait_for_display_events(*timeout_ms);
        return;
    }
    sleep_unless_stopped(clock_.at(wake_us));
}

}  // namespace window
