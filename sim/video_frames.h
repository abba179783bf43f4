// The frames of --video: the rule every host's video follows (platform/hosting/video/video_frames.h),
// with the simulator's bounds, whose breach is an error naming its options.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/hosting/video/video_frames.h"

namespace sim {

class VideoFrames {
public:
    using Sink = platform::VideoFrames::Sink;

    VideoFrames(std::int64_t from_us, std::optional<std::int64_t> to_us, std::int64_t period_us, Sink sink);

    // Throws sim::Error for a run that goes on past the longest video.
    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown);
    // Throws sim::Error for a span that is not within the run. Returns how many frames there are.
    std::int64_t finish(std::int64_t end_us, const platform::Picture& last);

    std::optional<std::int64_t> end_us() const { return frames_.end_us(); }
    std::int64_t next_frame_us() const { return frames_.next_frame_us(); }

private:
    void refuse_past_longest(std::int64_t until_us) const;

    platform::VideoFrames frames_;
};

}  // namespace sim
