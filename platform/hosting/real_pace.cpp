/*
 * Turns a wait on the game's clock into a real end time, keeping one anchor across calls.
 */
#include "platform/hosting/real_pace.h"

#include <algorithm>

namespace platform {

RealTime RealPace::deadline(GameTime from, GameTime until, RealTime real_now) {
    const RealTime anchored_now = real_now - from.time_since_epoch();
    // Drift of exactly 10 ms keeps the anchor; 12 ms either way replaces it.
    if (!origin_ || anchored_now - *origin_ > slack || *origin_ - anchored_now > slack)
        origin_ = anchored_now;
    return std::max(real_now, *origin_ + until.time_since_epoch());
}

}  // namespace platform
