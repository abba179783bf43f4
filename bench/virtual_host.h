// A host for measurements: nothing is shown, nothing sounds, and the clock is virtual, moving
// only inside waits, so a delay costs nothing and the figures are the platform's own work.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/host.h"

namespace bench {

// Thrown when the game ends the program or waits for a key that will never come.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("the game ended the program") {}
};

class VirtualHost : public platform::Host {
public:
    bool open_display() override { return true; }
    void show(const platform::Picture&) override {}
    std::int64_t now_us() override { return clock_us_; }
    std::int64_t wall_seconds() override { return clock_us_ / 1'000'000; }
    void pump_keys(platform::KeyQueue&) override {}
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override {
        if (until_us > clock_us_) clock_us_ = until_us;
        pump_keys(queue);
    }
    void wait_for_key(platform::KeyQueue& queue) override {
        pump_keys(queue);
        if (queue.empty()) throw ProgramEnded();
    }
    void speaker(int) override {}
    [[noreturn]] void end(int) override { throw ProgramEnded(); }

private:
    std::int64_t clock_us_ = 0;
};

}  // namespace bench
