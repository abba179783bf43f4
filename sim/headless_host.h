// The host with no display and no keyboard: a virtual clock that moves only while the game
// waits, and keys from a script. Drawing takes no virtual time, so a run goes as fast as the
// machine allows and repeats exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "key_script.h"
#include "platform/host.h"
#include "run_limits.h"
#include "scripted_keyboard.h"

namespace sim {

enum class EndReason { exit, waiting_for_key, time_limit };

// Thrown by the host when the run is over; the runner catches it, so the game's stack unwinds.
struct RunEnd {
    EndReason reason;
    int status;  // for EndReason::exit
    std::int64_t at_us;
};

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
    std::vector<ScriptedKey> keys;
    // The run ends when a wait would take the clock past this.
    std::int64_t until_ms = longest_run_ms;
    // The same, in us, within 0 and the longest run.
    std::int64_t limit_us() const;
    // What the wall clock reads at the start of the run.
    std::int64_t epoch_seconds = 0;
    bool has_display = true;
};

class HeadlessHost final : public platform::Host {
public:
    explicit HeadlessHost(HostSettings settings, HostObserver* observer = nullptr);

    bool open_display() override { return settings_.has_display; }
    void show(const platform::Picture& picture) override { shown_ = &picture; }
    std::int64_t now_us() override { return clock_us_; }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override;
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override;
    void wait_for_key(platform::KeyQueue& queue) override;
    void speaker(int hz) override;
    [[noreturn]] void end(int status) override;

private:
    void advance_to(std::int64_t until_us);
    [[noreturn]] void end_run(EndReason reason, int status = 0);

    HostSettings settings_;
    HostObserver* observer_;
    ScriptedKeyboard keyboard_;
    std::int64_t clock_us_ = 0;
    const platform::Picture* shown_ = nullptr;
};

std::unique_ptr<platform::Host> make_headless_host(HostSettings settings, HostObserver* observer);

}  // namespace sim
