#include "sim/video_frames.h"

#include <algorithm>
#include <string>
#include <utility>

#include "sim/error.h"
#include "sim/video_format.h"

namespace sim {

namespace {

std::string ms(std::int64_t us) { return std::to_string(us / 1000) + " ms"; }

}  // namespace

VideoFrames::VideoFrames(std::int64_t from_us, std::optional<std::int64_t> to_us, std::int64_t period_us,
                         Sink sink)
    : from_us_(from_us), to_us_(to_us), period_us_(period_us), sink_(std::move(sink)) {}

void VideoFrames::emit_before(std::int64_t until_us, const platform::Picture& picture) {
    constexpr std::int64_t longest_us = std::int64_t{longest_video_hours} * 3600 * 1'000'000;
    if (to_us_) {
        until_us = std::min(until_us, *to_us_);
    } else if (until_us - from_us_ > longest_us) {
        // Refused before the first of its frames, however far one wait takes the clock.
        throw Error("the run goes on past " + std::to_string(longest_video_hours) +
                    " hours of video, the longest --video writes: give --until or --video-span");
    }
    while (next_frame_us() < until_us) sink_(next_++, picture);
}

void VideoFrames::waited(std::int64_t, std::int64_t to_us, const platform::Picture& shown) {
    emit_before(to_us, shown);
}

std::int64_t VideoFrames::finish(std::int64_t end_us, const platform::Picture& last) {
    if (from_us_ >= end_us)
        throw Error("the video span starts at " + ms(from_us_) + ", and the run ended at " + ms(end_us) +
                    ": give a span within the run");
    if (to_us_ && *to_us_ > end_us)
        throw Error("the video span ends at " + ms(*to_us_) + ", after the run's end at " + ms(end_us) +
                    ": give a span within the run, or --until");
    if (!to_us_) to_us_ = end_us;
    emit_before(end_us, last);
    return next_;
}

}  // namespace sim
