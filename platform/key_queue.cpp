/*
 * A bounded first-in, first-out queue: pushes add at the back and refuse what would pass capacity,
 * pop takes from the front.
 */
#include "platform/key_queue.h"

namespace platform {

bool KeyQueue::push(std::uint8_t code) {
    if (codes_.size() >= capacity) return false;
    codes_.push_back(code);
    return true;
}

bool KeyQueue::push_extended(std::uint8_t scan_code) {
    // With one place left the pair is refused, though push would still take a single code.
    if (codes_.size() + 2 > capacity) return false;
    codes_.push_back(0);
    codes_.push_back(scan_code);
    return true;
}

std::optional<std::uint8_t> KeyQueue::pop() {
    if (codes_.empty()) return std::nullopt;
    std::uint8_t code = codes_.front();
    codes_.pop_front();
    return code;
}

}  // namespace platform
