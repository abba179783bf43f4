// The simulator's run in a real window: the key script is typed at its times on the real
// clock, so that the trace shows what the window host does to the game's timing. Ends of the
// run are reported to the simulator as the headless host reports them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host.h"
#include "platform/script_player.h"
#include "sim/headless_host.h"
#include "window/monotonic_clock.h"
#include "window/window.h"

namespace window {

class ScriptedHost final : public platform::Host, private platform::ScriptClock {
public:
    ScriptedHost(sim::HostSettings settings, sim::HostObserver* observer);

    bool open_display() override;
    void show(const platform::Picture& picture) override;
    std::int64_t now_us() override { return clock_.now_us(); }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override;
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override {
        player_.wait_until(until_us, queue);
    }
    void wait_for_key(platform::KeyQueue& queue) override { player_.wait_for_key(queue); }
    void speaker(int hz) override;
    [[noreturn]] void end(int status) override { player_.end(status); }

private:
    // Waits in the window, answering it.
    void pass_until(std::int64_t until_us) override;

    sim::HostSettings settings_;
    sim::HostObserver* observer_;
    MonotonicClock clock_;
    Window window_{clock_, "quorbinex-sim"};
    const platform::Picture* shown_ = nullptr;
    platform::ScriptPlayer player_;
};

std::unique_ptr<platform::Host> make_scripted_host(sim::HostSettings settings, sim::HostObserver* observer);

}  // namespace window
