// The key script as a keyboard: each key is typed into the game's queue once the run's clock
// has come to its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/hosting/replay/key_script.h"
#include "platform/key_queue.h"

namespace platform {

class ScriptedKeyboard {
public:
    // `keys` in time order; they must outlive the keyboard.
    explicit ScriptedKeyboard(std::span<const ScriptedKey> keys) : keys_(keys) {}

    // Types every key due by `now_us`. A flood the queue cannot take is dropped from where the
    // queue is full.
    void type_due(std::int64_t now_us, KeyQueue& queue);

    // When the next key is due; none once the script is typed out.
    std::optional<std::int64_t> next_key_us() const;

    // The keys typed so far.
    std::span<const ScriptedKey> typed() const { return keys_.first(next_); }

private:
    std::span<const ScriptedKey> keys_;
    std::size_t next_ = 0;
};

}  // namespace platform
