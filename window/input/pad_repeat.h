// A held direction on a gamepad types its key again and again, as a held key of the keyboard
// does: once at once, then after a delay at a steady rate, until it is let go. As on a keyboard
// only the direction pressed last repeats, and letting it go ends the repeat.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/hosting/run/held_key_repeat.h"
#include "platform/key_queue.h"
#include "window/input/key_map.h"

namespace window {

// Types `key` into `keys` (nothing when `keys` is null, as for the keyboard).
void type(const platform::Key& key, platform::KeyQueue* keys);

class PadRepeat {
public:
    static constexpr std::int64_t delay_us = platform::held_key_first_repeat_us;
    static constexpr std::int64_t interval_us = platform::held_key_repeat_us;
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();

    // `source` (a pad's D-pad or stick direction) went down at `now_us`: `key` is typed now.
    void press(int source, platform::Key key, std::int64_t now_us, platform::KeyQueue* keys);
    void release(int source);
    // A pad that went away lets go of what it held.
    template <typename Predicate>
    void release_if(Predicate belongs) {
        if (held_ && belongs(held_->source)) held_.reset();
    }

    // Types the repeat due by `now_us`, if any.
    void type_due(std::int64_t now_us, platform::KeyQueue* keys);
    // When the next repeat is due; `never` while nothing repeats.
    std::int64_t next_due_us() const { return held_ ? held_->next_due_us : never; }

private:
    struct Held {
        int source;
        platform::Key key;
        std::int64_t next_due_us;
    };
    std::optional<Held> held_;
};

}  // namespace window
