/*
 * Remembers the last movement and whether the pointer is hidden, so each switch between shown and
 * hidden is reported once.
 */
#include "window/presentation/idle_pointer.h"

namespace window {

bool IdlePointer::moved(std::int64_t now_us) {
    moved_at_us_ = now_us;
    const bool was_hidden = hidden_;
    hidden_ = false;
    return was_hidden;
}

bool IdlePointer::hide_due(std::int64_t now_us) {
    if (hidden_ || now_us < moved_at_us_ + idle_us) return false;
    hidden_ = true;
    return true;
}

}  // namespace window
