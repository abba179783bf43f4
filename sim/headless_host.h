// The host with no display and no keyboard: a virtual clock that moves only while the game
// waits, and keys from a script. Drawing takes no virtual time, so a run goes as fast as the
// machine allows and repeats exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/run_limits.h"
#include "platform/hosting/script_player.h"

namespace sim {

using platform::EndReason;
using platform::RunEnd;

// What the run's recorders (pictures, sound) learn from the host.
class HostObserver {
public:
    virtual ~HostObserver() = default;
    // The clock moved from `from_us` to `to_us` while `shown` was on the display.
    virtual void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) = 0;
    // From `at_us` on the speaker plays `hz` (0: silent).
    virtual void speaker(std::int64_t at_us, int hz) = 0;
};

struct HostSettings {
    std::vector<platform::ScriptedKey> keys;
    // The run ends when a wait would take the clock past this.
    std::int64_t until_ms = platform::longest_run_ms;
    // The same, in us, within 0 and the longest run.
    std::int64_t limit_us() const;
    // What the wall clock reads at the start of the run.
    std::int64_t epoch_seconds = 0;
    bool has_display = true;
};

class HeadlessHost final : public platform::Host, private platform::ScriptClock {
public:
    explicit HeadlessHost(HostSettings settings, HostObserver* observer = nullptr);

    bool open_display() override { return settings_.has_display; }
    void show(const platform::Picture& picture) override { shown_ = &picture; }
    std::int64_t now_us() override { return clock_us_; }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override { player_.pump_keys(queue); }
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override {
        player_.wait_until(until_us, queue);
    }
    void wait_for_key(platform::KeyQueue& queue) override { player_.wait_for_key(queue); }
    void speaker(int hz) override;
    [[noreturn]] void end(int status) override { player_.end(status); }

private:
    // The clock jumps: waiting takes no time.
    void pass_until(std::int64_t until_us) override;

    HostSettings settings_;
    HostObserver* observer_;
    std::int64_t clock_us_ = 0;
    const platform::Picture* shown_ = nullptr;
    platform::ScriptPlayer player_;
};

std::unique_ptr<platform::Host> make_headless_host(HostSettings settings, HostObserver* observer);

}  // namespace sim
