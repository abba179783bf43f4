// A trace record with its strings copied, so that a test can keep it after the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/trace.h"

namespace platform::testing_support {

struct CopiedCall {
    std::int64_t t_us = 0;  // the trace clock, in us
    std::string op;
    std::vector<std::variant<int, std::string>> args;
    std::optional<int> ret;
    std::optional<std::string> text;
};

inline CopiedCall copy_of(const TraceCall& call) {
    CopiedCall copy{call.at.time_since_epoch().count(), std::string(call.op), {}, call.ret, std::nullopt};
    for (const TraceValue& arg : call.args) {
        if (const int* number = std::get_if<int>(&arg)) {
            copy.args.emplace_back(*number);
        } else {
            copy.args.emplace_back(std::string(std::get<std::string_view>(arg)));
        }
    }
    if (call.text) copy.text = std::string(*call.text);
    return copy;
}

}  // namespace platform::testing_support
