// The host that does nothing, for tests, benchmarks and tools that call the game's operations
// with no program around them: a display or none, as asked; nothing is shown or sounded; the
// game's clock moves only in waits, so a delay costs nothing; no key ever comes. A wait for a
// key ends the run as a replay with no key left does, and the end of the program ends it too:
// both throw the RunEnd, for the caller to catch.
#pragma once

#include <algorithm>

#include "platform/host.h"
#include "platform/hosting/run/run_end.h"

namespace platform {

class IdleHost : public Host {
public:
    explicit IdleHost(bool has_display = true) : has_display_(has_display) {}

    bool open_display() override { return has_display_; }
    void show(const Picture&) override {}
    GameTime now() override { return now_; }
    WallTime wall_time() override { return platform::wall_time(WallTime{}, now_); }
    void pump_keys(KeyQueue&) override {}
    void wait_until(GameTime until, KeyQueue& queue) override {
        now_ = std::max(now_, until);
        pump_keys(queue);
    }
    void wait_for_key(KeyQueue& queue) override {
        pump_keys(queue);
        if (queue.empty()) throw RunEnd{EndReason::waiting_for_key, stopped_status, now_};
    }
    void speaker(int) override {}
    [[noreturn]] void end(int status) override { throw RunEnd{EndReason::exit, status, now_}; }

private:
    bool has_display_;
    GameTime now_{};
};

}  // namespace platform
