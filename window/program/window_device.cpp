#include "window/program/window_device.h"

#include <cstdio>
#include <utility>

#include "window/program/display_lost.h"
#include "window/program/end_process.h"
#include "window/program/stop_signals.h"
#include "window/program/unseen_messages.h"
#include "window/settings/settings_file.h"

namespace window {

namespace {

// The title follows a playing replay's clock this often, so that it reads as a clock and
// costs the desktop nothing.
constexpr std::int64_t title_every_us = 100'000;

}  // namespace

WindowDevice::WindowDevice(const Settings& settings, std::optional<RememberedSettings> remembered)
    : loop_(clock_, "quorbinex", settings), remembered_(std::move(remembered)) {}

// Every run of the session opens the display; the window, its sound and its settings stay
// those of the first.
bool WindowDevice::open_display() {
    if (loop_.is_open() || loop_.open()) return true;
    display_error_ = loop_.error();
    return false;
}

// The run's endless sleep is the event loop's.
void WindowDevice::sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) {
    static_assert(platform::Device::no_deadline.time_since_epoch().count() == EventLoop::forever);
    loop_.wait(deadline.time_since_epoch().count(), &typed, until_key);
}

std::optional<platform::EndReason> WindowDevice::stop_asked() {
    if (display_lost()) return platform::EndReason::display_lost;
    if (!loop_.close_requested()) return std::nullopt;
    return stop_requested() ? platform::EndReason::stopped_by_signal : platform::EndReason::window_closed;
}

void WindowDevice::watching(const std::optional<platform::WatchState>& state) {
    const std::int64_t now_us = clock_.now_us();
    // A pause, a new speed or a seek shows at once; the clock moving, now and then. While
    // paused the clock moves only by a seek or a frame step, and no later call would catch up.
    const bool changed = !state || !titled_ || state->paused != titled_->paused ||
                         state->speed != titled_->speed || state->at < titled_->at ||
                         (state->paused && state->at != titled_->at);
    if (!changed && now_us - titled_at_us_ < title_every_us) return;
    titled_ = state;
    titled_at_us_ = now_us;
    loop_.show_state(state ? platform::watching_told(*state) : "");
}

void WindowDevice::resuming(const std::optional<platform::GameTime>& at) {
    loop_.show_state(at ? platform::resuming_told(*at) : "");
}

void WindowDevice::leave(const platform::RunEnd& end) {
    // The platform has printed its own message about graphics by now; SDL's reason follows it.
    std::fflush(stdout);
    if (!display_error_.empty()) {
        std::fprintf(stderr, "quorbinex: cannot open a window: %s\n", display_error_.c_str());
        show_unseen_messages();
    }
    if (remembered_ && loop_.is_open())
        remember_settings(remembered_->path, remembered_->saved, loop_.current_settings());
    stop_waking_sdl();
    end_process(end.status);
}

}  // namespace window
