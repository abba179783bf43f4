// The window program's device: the game in a window, keys from the keyboard and the pads, the
// speaker on the sound card, real time, and the title saying where a watched replay stands. The
// run (platform/hosting/run/run.h) does the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/hosting/run/device.h"
#include "window/program/event_loop.h"
#include "window/program/monotonic_clock.h"
#include "window/settings/settings.h"

namespace window {

// At the end of a game played here, what the player changed is remembered in the file at
// `path`, which held `saved`.
struct RememberedSettings {
    Settings saved;
    std::optional<std::string> path;
};

class WindowDevice final : public platform::Device {
public:
    // Opens with `settings`; `remembered`: none when nothing is to be remembered (watching a
    // replay changes no setting for the next game).
    WindowDevice(const Settings& settings, std::optional<RememberedSettings> remembered);

    bool open_display() override;
    void show(const platform::Picture& picture) override { loop_.show(picture); }
    platform::RealTime now() override { return platform::RealTime{platform::microseconds{clock_.now_us()}}; }
    void sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) override;
    void take_keys(platform::KeyQueue& typed) override { loop_.handle_events(&typed); }
    std::optional<platform::EndReason> stop_asked() override;
    void sound(int hz) override { loop_.speaker(clock_.now_us(), hz); }
    bool away() override { return loop_.away(); }
    void wait_while_away(platform::KeyQueue& typed) override { loop_.wait_while_away(&typed); }
    void watching(const std::optional<platform::WatchState>& state) override;
    void resuming(const std::optional<platform::GameTime>& at) override;

    // The program ends as `end` says, the settings remembered.
    [[noreturn]] void leave(const platform::RunEnd& end);

private:
    MonotonicClock clock_;
    EventLoop loop_;
    std::optional<RememberedSettings> remembered_;
    std::string display_error_;
    std::optional<platform::WatchState> titled_;
    std::int64_t titled_at_us_ = 0;
};

}  // namespace window
