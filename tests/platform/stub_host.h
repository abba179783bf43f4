// A host for tests of the platform's operations: it has a display or not, as the test says,
// shows nothing, no key ever comes, waits return at once, and the end of the program becomes an
// exception the test can catch. A tracer that keeps copies of the records comes with it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/host.h"
#include "platform/trace.h"
#include "tests/support/copied_call.h"

namespace platform::testing_support {

struct ProgramEnded {
    int status;
};

class StubHost : public Host {
public:
    explicit StubHost(bool has_display = true) : has_display_(has_display) {}

    bool open_display() override { return has_display_; }
    void show(const Picture&) override {}
    std::int64_t now_us() override { return 0; }
    std::int64_t wall_seconds() override { return 0; }
    void pump_keys(KeyQueue&) override {}
    void wait_until(std::int64_t, KeyQueue&) override {}
    void wait_for_key(KeyQueue&) override { throw std::logic_error("no key will come"); }
    void speaker(int) override {}
    [[noreturn]] void end(int status) override { throw ProgramEnded{status}; }

private:
    bool has_display_;
};

class RecordingTracer : public Tracer {
public:
    void record(const TraceCall& call) override { calls.push_back(copy_of(call)); }

    std::vector<CopiedCall> calls;
};

}  // namespace platform::testing_support
