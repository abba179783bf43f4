/*
 * Flattens keys into single codes, so an extended key takes two pops.
 */
#include "platform/key_queue.h"

namespace platform {

bool KeyQueue::push(Key key) {
    // At 65535 codes a plain key fits, an extended one does not.
    if (codes_.size() + (key.extended ? 2 : 1) > capacity) return false;
    if (key.extended) codes_.push_back(0);
    codes_.push_back(key.code);
    return true;
}

std::optional<std::uint8_t> KeyQueue::pop() {
    if (codes_.empty()) return std::nullopt;
    std::uint8_t code = codes_.front();
    codes_.pop_front();
    return code;
}

}  // namespace platform
