/*
 * Converts between game and real time through one anchor, which deadline sets or renews and at
 * only reads.
 */
#include "platform/hosting/run/real_pace.h"

#include <algorithm>

namespace platform {

RealTime RealPace::deadline(GameTime from, GameTime until, RealTime real_now, Speed speed) {
    if (anchor_ && anchor_->speed == speed) {
        const RealTime from_due = anchor_->real + speed.real_for(from - anchor_->game);
        // Up to 10 ms off keeps the anchor: at normal speed, a 20 ms wait begun 4 ms late lasts
        // 16.
        if (real_now - from_due > slack || from_due - real_now > slack) anchor_.reset();
    } else {
        anchor_.reset();
    }
    if (!anchor_) anchor_ = Anchor{real_now, from, speed};
    return std::max(real_now, anchor_->real + speed.real_for(until - anchor_->game));
}

GameTime RealPace::at(RealTime real_now, GameTime otherwise) const {
    if (!anchor_) return otherwise;
    // This may pass the wait's end, so Run::watch_until clamps it.
    return anchor_->game + anchor_->speed.game_for(real_now - anchor_->real);
}

}  // namespace platform
