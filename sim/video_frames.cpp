/*
 * Puts the simulator's limits around platform::VideoFrames, which holds the sink and the timing of
 * the frames. Each wait, and the end of the run, is checked before it is passed on, so a refused
 * one throws without reaching the inner object. Times are microseconds here, and milliseconds in
 * the messages.
 */
#include "sim/video_frames.h"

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
    : frames_(from_us, to_us, period_us, std::move(sink)) {}

// Refused before the first of its frames, however far one wait takes the clock.
void VideoFrames::refuse_past_longest(std::int64_t until_us) const {
    // 24 hours are 86,400,000,000 microseconds, more than 32 bits hold, so the product starts from
    // an int64_t.
    constexpr std::int64_t longest_us = std::int64_t{longest_video_hours} * 3600 * 1'000'000;
    // Only a span with no end of its own is measured, and from the span's start, not the run's;
    // exactly 24 hours still passes.
    if (!frames_.end_us() && until_us - frames_.from_us() > longest_us)
        throw Error("the run goes on past " + std::to_string(longest_video_hours) +
                    " hours of video, the longest --video writes: give --until or --video-span");
}

void VideoFrames::waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) {
    refuse_past_longest(to_us);
    frames_.waited(from_us, to_us, shown);
}

std::int64_t VideoFrames::finish(std::int64_t end_us, const platform::Picture& last) {
    const std::int64_t from_us = frames_.from_us();
    // A span that starts just as the run ends is refused too, as it holds no time.
    if (from_us >= end_us)
        throw Error("the video span starts at " + ms(from_us) + ", and the run ended at " + ms(end_us) +
                    ": give a span within the run");
    if (const auto to_us = frames_.end_us(); to_us && *to_us > end_us)
        throw Error("the video span ends at " + ms(*to_us) + ", after the run's end at " + ms(end_us) +
                    ": give a span within the run, or --until");
    refuse_past_longest(end_us);
    return frames_.finish(end_us, last);
}

}  // namespace sim
