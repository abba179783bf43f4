// A host for tests of the platform's operations: it has a display or not, as the test says,
// shows nothing, no key ever comes, waits return at once, and the end of the program becomes an
// exception the test can catch. A tracer that keeps copies of the records comes with it.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/host.h"
#include "platform/trace.h"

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

// One trace record with its strings copied, so that it outlives the call.
struct Recorded {
    std::string op;
    std::vector<std::variant<int, std::string>> args;
    std::optional<int> ret;
    std::optional<std::string> text;
};

class RecordingTracer : public Tracer {
public:
    void record(const TraceCall& call) override {
        Recorded copy{std::string(call.op), {}, call.ret, std::nullopt};
        for (const TraceValue& arg : call.args) {
            if (const int* number = std::get_if<int>(&arg)) {
                copy.args.emplace_back(*number);
            } else {
                copy.args.emplace_back(std::string(std::get<std::string_view>(arg)));
            }
        }
        if (call.text) copy.text = std::string(*call.text);
        calls.push_back(std::move(copy));
    }

    std::vector<Recorded> calls;
};

}  // namespace platform::testing_support
