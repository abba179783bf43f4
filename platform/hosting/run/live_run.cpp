#include "platform/hosting/run/live_run.h"

#include <algorithm>

namespace platform {

void LiveRun::look(KeyQueue& queue) {
    // A replay types every key due at the first look at its time; a later look at the same
    // time must not let in what that one did not.
    if (looked_at_ == now_) return;
    looked_at_ = now_;
    if (arrivals_.empty()) return;
    admitted_.clear();
    while (const auto first = arrivals_.pop()) {
        const bool extended = *first == 0 && !arrivals_.empty();
        const Key key{extended, extended ? *arrivals_.pop() : *first};
        // What a full queue drops, a replay's full queue drops too: the key is on record.
        queue.push(key);
        ScriptedKey* last = admitted_.empty() ? nullptr : &admitted_.back();
        if (last && last->key == key)
            ++last->presses;
        else
            admitted_.push_back({whole_ms(now_), key, 1});
    }
    if (log_) log_->typed(whole_ms(now_), admitted_);
}

void LiveRun::waited_until(GameTime until, KeyQueue& queue) {
    now_ = std::max(now_, until);
    if (log_) log_->reached(whole_ms(now_));
    look(queue);
}

void LiveRun::waited_for_key(microseconds real_wait, KeyQueue& queue) {
    now_ += std::max(milliseconds{1}, std::chrono::ceil<milliseconds>(real_wait));
    if (log_) log_->reached(whole_ms(now_));
    look(queue);
}

}  // namespace platform
