// The host of the desktop program: the game in a window, keys from the keyboard, the speaker on
// the sound card, real time. The process ends when the game ends it or the window is closed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"
#include "window/monotonic_clock.h"
#include "window/window.h"

namespace window {

class SdlHost final : public platform::Host {
public:
    explicit SdlHost(const Settings& settings = {}) : window_(clock_, "quorbinex", settings) {}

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

    MonotonicClock clock_;
    Window window_;
    std::string display_error_;
};

// Ends the process at once: what was printed is flushed, nothing else is shut down.
[[noreturn]] void end_process(int status);

}  // namespace window
