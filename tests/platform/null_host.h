// The least host that a machine can be attached to, for tests of services that need none of
// it: nothing is shown, no key ever comes, waits return at once.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/host.h"

namespace platform::testing_support {

class NullHost : public Host {
public:
    bool open_display() override { return true; }
    void show(const Picture&) override {}
    std::int64_t now_us() override { return 0; }
    std::int64_t wall_seconds() override { return 0; }
    void pump_keys(KeyQueue&) override {}
    void wait_until(std::int64_t, KeyQueue&) override {}
    void wait_for_key(KeyQueue&) override { throw std::logic_error("no key will come"); }
    void speaker(int) override {}
    [[noreturn]] void end(int) override { throw std::logic_error("the program ended"); }
};

}  // namespace platform::testing_support
