/*
 * Types a time-ordered script into a queue, with one index parting the keys already typed from
 * those to come.
 */
#include "platform/hosting/run/scripted_keyboard.h"

namespace platform {

namespace {
constexpr std::int64_t us_per_ms = 1000;
}

void ScriptedKeyboard::type_due(std::int64_t now_us, KeyQueue& queue) {
    for (; next_ < keys_.size() && keys_[next_].at_ms * us_per_ms <= now_us; ++next_) {
        const ScriptedKey& key = keys_[next_];
        for (std::int64_t press = 0; press < key.presses; ++press) {
            const bool kept = queue.push(key.key);
            // The rest of this key's presses are dropped, yet the key counts as typed.
            if (!kept) break;
        }
    }
}

std::optional<std::int64_t> ScriptedKeyboard::next_key_us() const {
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_].at_ms * us_per_ms;
}

}  // namespace platform
