/*
 * Adapts one event loop to the platform's device calls, so waiting, stop checks and the final
 * settings all go through it. A failed open leaves its reason in display_error_, which end()
 * prints later.
 */
#include "window/window_device.h"

#include <cstdio>
#include <utility>

#include "window/end_process.h"
#include "window/settings_file.h"
#include "window/stop_signals.h"
#include "window/unseen_messages.h"

namespace window {

WindowDevice::WindowDevice(const Settings& settings, std::optional<RememberedSettings> remembered)
    : loop_(clock_, "quorbinex", settings), remembered_(std::move(remembered)) {}

bool WindowDevice::open_display() {
    if (loop_.open()) return true;
    display_error_ = loop_.error();
    return false;
}

// The run's endless sleep is the event loop's.
void WindowDevice::sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) {
    // The deadline crosses as a bare count, so both endless values must be the same number.
    static_assert(platform::Device::no_deadline.time_since_epoch().count() == EventLoop::forever);
    loop_.wait(deadline.time_since_epoch().count(), &typed, until_key);
}

std::optional<platform::EndReason> WindowDevice::stop_asked() {
    if (!loop_.close_requested()) return std::nullopt;
    // Either cause shows up first as a close request; if a signal was also seen, it wins over the
    // window's closing.
    return stop_requested() ? platform::EndReason::stopped_by_signal : platform::EndReason::window_closed;
}

void WindowDevice::end(const platform::RunEnd& end) {
    // The platform has printed its own message about graphics by now; SDL's reason follows it.
    std::fflush(stdout);
    if (!display_error_.empty()) {
        std::fprintf(stderr, "quorbinex: cannot open a window: %s\n", display_error_.c_str());
        show_unseen_messages();
    }
    // Needs both remembered settings and an open loop, and runs before end_process() takes the
    // status.
    if (remembered_ && loop_.is_open())
        remember_settings(remembered_->path, remembered_->saved, loop_.current_settings());
    end_process(end.status);
}

}  // namespace window
