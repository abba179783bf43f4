// The run with no display and no keyboard: a virtual clock that moves only while the game
// waits, and keys from a script. Drawing takes no virtual time, so a run goes as fast as the
// machine allows and repeats exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/run/device.h"
#include "platform/hosting/run/run.h"
#include "platform/hosting/run/run_limits.h"

namespace sim {

using platform::EndReason;
using platform::RunEnd;

// What the run's recorders (pictures, sound) learn from the device.
class HostObserver {
public:
    virtual ~HostObserver() = default;
    // The clock moved from `from_us` to `to_us` while `shown` was on the display.
    virtual void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) = 0;
    // From `at_us` on the speaker plays `hz` (0: silent).
    virtual void speaker(std::int64_t at_us, int hz) = 0;
};

// The run's settings for these.
struct HostSettings;
platform::RunSettings run_settings(const HostSettings& settings);

struct HostSettings {
    std::vector<platform::ScriptedKey> keys;
    // The run ends when a wait would take the clock past this.
    std::int64_t until_ms = platform::longest_run_ms;
    // The same on the game's clock, within 0 and the longest run.
    platform::GameTime limit() const;
    // What the wall clock reads at the start of the run.
    std::int64_t epoch_seconds = 0;
    bool has_display = true;
};

// The device: its real time is the game's clock, and sleeping only moves it. The end of the
// run goes to whoever started it, as a thrown RunEnd.
class HeadlessDevice final : public platform::Device {
public:
    HeadlessDevice(bool has_display, HostObserver* observer)
        : has_display_(has_display), observer_(observer) {}

    bool open_display() override { return has_display_; }
    void show(const platform::Picture& picture) override { shown_ = &picture; }
    platform::RealTime now() override { return now_; }
    void sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) override;
    void take_keys(platform::KeyQueue&) override {}
    void sound(int hz) override;

private:
    bool has_display_;
    HostObserver* observer_;
    platform::RealTime now_{};
    const platform::Picture* shown_ = nullptr;
};

namespace detail {
// Made before the run that uses them.
struct HeadlessDeviceHolder {
    HeadlessDevice device;
    std::vector<platform::ScriptedKey> keys;
};
}  // namespace detail

// The run on the headless device, played from the settings' script, for tests and tools that
// run the game themselves.
class HeadlessHost final : private detail::HeadlessDeviceHolder, public platform::Run {
public:
    explicit HeadlessHost(HostSettings settings, HostObserver* observer = nullptr);
};

}  // namespace sim
