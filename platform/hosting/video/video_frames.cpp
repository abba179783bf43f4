/*
 * Waits and the run's end both advance one frame counter, so each index goes out once, in order.
 */
#include "platform/hosting/video/video_frames.h"

#include <algorithm>
#include <utility>

namespace platform {

VideoFrames::VideoFrames(std::int64_t from_us, std::optional<std::int64_t> to_us, std::int64_t period_us,
                         Sink sink)
    : from_us_(from_us), to_us_(to_us), period_us_(period_us), sink_(std::move(sink)) {}

void VideoFrames::emit_before(std::int64_t until_us, const Picture& picture) {
    // The bound is strict: from 0 with period 10000, a wait until 20000 emits frames 0 and 1;
    // frame 2 gets the next picture.
    if (to_us_) until_us = std::min(until_us, *to_us_);
    while (next_frame_us() < until_us) sink_(next_++, picture);
}

void VideoFrames::waited(std::int64_t, std::int64_t to_us, const Picture& shown) {
    emit_before(to_us, shown);
}

std::int64_t VideoFrames::finish(std::int64_t end_us, const Picture& last) {
    to_us_ = std::min(to_us_.value_or(end_us), end_us);
    emit_before(end_us, last);
    return next_;
}

}  // namespace platform
