#include "platform/hosting/live_run.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::int64_t us_per_ms = 1000;
}

void LiveRun::look(KeyQueue& queue) {
    // A replay types every key due at the first look at its time; a later look at the same
    // time must not let in what that one did not.
    if (looked_at_us_ == now_us_) return;
    looked_at_us_ = now_us_;
    if (arrivals_.empty()) return;
    admitted_.clear();
    while (const auto first = arrivals_.pop()) {
        const bool extended = *first == 0 && !arrivals_.empty();
        const std::uint8_t code = extended ? *arrivals_.pop() : *first;
        // What a full queue drops, a replay's full queue drops too: the key is on record.
        if (extended)
            queue.push_extended(code);
        else
            queue.push(code);
        ScriptedKey* last = admitted_.empty() ? nullptr : &admitted_.back();
        if (last && last->code == code && last->extended == extended)
            ++last->presses;
        else
            admitted_.push_back({now_us_ / us_per_ms, code, extended, 1});
    }
    if (log_) log_->typed(now_us_ / us_per_ms, admitted_);
}

void LiveRun::waited_until(std::int64_t until_us, KeyQueue& queue) {
    now_us_ = std::max(now_us_, until_us);
    look(queue);
}

void LiveRun::waited_for_key(std::int64_t real_us, KeyQueue& queue) {
    const std::int64_t ms = std::max<std::int64_t>(1, (real_us + us_per_ms - 1) / us_per_ms);
    now_us_ += ms * us_per_ms;
    look(queue);
}

}  // namespace platform
