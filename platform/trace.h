// A listener for the game's calls into the platform, one record per call in call order. The
// simulator writes them out; nothing is recorded when no tracer is attached.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "platform/clocks.h"

namespace platform {

using TraceValue = std::variant<int, std::string_view>;

struct TraceCall {
    TraceTime at;                          // the trace's clock when the call began
    std::string_view op;                   // the operation's name as the game calls it
    std::span<const TraceValue> args;      // its arguments in the game's order
    std::optional<int> ret;                // its result, where it has one
    std::optional<std::string_view> text;  // what printf printed
};

class Tracer {
public:
    virtual ~Tracer() = default;
    virtual void record(const TraceCall& call) = 0;
};

}  // namespace platform
