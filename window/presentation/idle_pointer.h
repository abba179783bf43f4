// The mouse pointer over the window hides after a moment without movement, so that it never
// stands over the picture of a game played with the keys; moving the mouse shows it again.
#pragma once

#include <cstdint>
#include <limits>

namespace window {

class IdlePointer {
public:
    static constexpr std::int64_t idle_us = 2'000'000;
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();

    explicit IdlePointer(std::int64_t now_us) : moved_at_us_(now_us) {}

    // The pointer moved at `now_us`: true when it is hidden and is to show again.
    bool moved(std::int64_t now_us);
    // True once the pointer has been still for idle_us at `now_us` and is to hide; then false
    // until it has moved again.
    bool hide_due(std::int64_t now_us);
    // When hide_due will be true; `never` while the pointer is hidden.
    std::int64_t hide_at_us() const { return hidden_ ? never : moved_at_us_ + idle_us; }

private:
    std::int64_t moved_at_us_;
    bool hidden_ = false;
};

}  // namespace window
