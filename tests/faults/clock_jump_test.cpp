// The wall clock may be set back or forward while the game runs; its waits must not notice.
// A host whose wall clock jumps by hours between calls while its monotonic clock moves only as
// the waits move it.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace {

class JumpingWallClockHost final : public platform::Host {
public:
    bool open_display() override { return true; }
    void show(const platform::Picture&) override {}
    platform::GameTime now() override { return platform::GameTime{platform::microseconds{monotonic_us}}; }
    platform::WallTime wall_time() override {
        // An hour forward, then two back, then forward again...
        wall += jumps[reads++ % jumps.size()];
        return platform::WallTime{std::chrono::seconds{wall}};
    }
    void pump_keys(platform::KeyQueue&) override {}
    void wait_until(platform::GameTime until, platform::KeyQueue&) override {
        monotonic_us = until.time_since_epoch().count();
        waits_until.push_back(monotonic_us);
    }
    void wait_for_key(platform::KeyQueue&) override { throw std::logic_error("no key comes"); }
    void speaker(int) override {}
    [[noreturn]] void end(int) override { throw std::logic_error("the program ended"); }

    static constexpr std::int64_t hour = 3600;
    std::vector<std::int64_t> jumps{hour, -2 * hour, 3 * hour};
    std::int64_t wall = 1'700'000'000;
    std::size_t reads = 0;
    std::int64_t monotonic_us = 5'000'000;
    std::vector<std::int64_t> waits_until;
};

TEST(ClockJump, EachDelayWaitsItsTimeOnTheMonotonicClockWhateverTheWallClockDoes) {
    JumpingWallClockHost host;
    platform::attach(host);
    std::vector<std::int64_t> expected;
    std::int64_t now = host.monotonic_us;
    for (const int ms : {10, 15, 100, 8, 200, 400}) {
        platform::time(nullptr);  // the wall clock jumps between the waits
        platform::delay(ms);
        now += ms * 1000;
        expected.push_back(now);
    }
    EXPECT_EQ(host.waits_until, expected);
    EXPECT_EQ(host.monotonic_us, 5'000'000 + 733'000);
}

TEST(ClockJump, TimeReadsTheWallClockAsItJumps) {
    JumpingWallClockHost host;
    platform::attach(host);
    long stored = 0;
    EXPECT_EQ(platform::time(&stored), 1'700'000'000 + 3600);
    EXPECT_EQ(stored, 1'700'000'000 + 3600);
    EXPECT_EQ(platform::time(nullptr), 1'700'000'000 - 3600);
    EXPECT_TRUE(host.waits_until.empty());
}

}  // namespace
