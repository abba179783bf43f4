#include "window/input/pad_repeat.h"

namespace window {

void type(const platform::Key& key, platform::KeyQueue* keys) {
    if (!keys) return;
    keys->push({key.extended, key.code});
}

void PadRepeat::press(int source, platform::Key key, std::int64_t now_us, platform::KeyQueue* keys) {
    type(key, keys);
    held_ = Held{source, key, now_us + delay_us};
}

void PadRepeat::release(int source) {
    if (held_ && held_->source == source) held_.reset();
}

void PadRepeat::type_due(std::int64_t now_us, platform::KeyQueue* keys) {
    if (!held_ || now_us < held_->next_due_us) return;
    // One repeat however late the wait woke, as a keyboard's repeats are not made up for either.
    type(held_->key, keys);
    held_->next_due_us += interval_us;
    if (held_->next_due_us <= now_us) held_->next_due_us = now_us + interval_us;
}

}  // namespace window
