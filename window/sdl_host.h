// The host of the desktop program: the game in a window, keys from the keyboard, the speaker on
// the sound card, real time. The process ends when the game ends it or the window is closed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/host.h"
#include "window/monotonic_clock.h"
#include "window/window.h"

namespace window {

class SdlHost final : public platform::Host {
public:
    // Runs with `settings`; at the end, what the player changed is remembered in the file at
    // `settings_path`, which held `saved`.
    SdlHost(const Settings& settings, const Settings& saved, std::optional<std::string> settings_path)
        : window_(clock_, "quorbinex", settings), saved_(saved), settings_path_(std::move(settings_path)) {}

    bool open_display() override;
    void show(const platform::Picture& picture) override { window_.show(picture); }
    std::int64_t now_us() override { return clock_.now_us(); }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override;
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override;
    void wait_for_key(platform::KeyQueue& queue) override;
    void speaker(int hz) override { window_.speaker(clock_.now_us(), hz); }
    [[noreturn]] void end(int status) override;

private:
    // Closing the window ends the game as EXIT does.
    void end_if_closed();
    [[noreturn]] void finish(int status);

    MonotonicClock clock_;
    Window window_;
    std::string display_error_;
    Settings saved_;
    std::optional<std::string> settings_path_;
};

// Ends the process at once: what was printed is flushed, nothing else is shut down.
[[noreturn]] void end_process(int status);

}  // namespace window
