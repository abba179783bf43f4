// Which picture each frame of a video shows, for every host that makes one: frame k of a span
// that starts at FROM is the picture as it stands during the wait in which the clock reaches
// FROM + k periods, as a shot takes it; the clock moves only while the game waits, so its
// waits cover the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/drawing/picture.h"

namespace platform {

// Each 10 ms of the game's clock, the period the game draws at.
inline constexpr std::int64_t video_frame_period_us = 10'000;
inline constexpr int video_frames_per_second = 1'000'000 / video_frame_period_us;

// Lossy codings take colour at half the resolution: twice the size keeps every pixel's colour
// its own.
inline constexpr int lossy_video_scale = 2;

class VideoFrames {
public:
    // Each frame, in order, with its index from 0.
    using Sink = std::function<void(std::int64_t index, const Picture&)>;

    // The span from `from_us` until just before `to_us` (none: the end of the run), one frame
    // every `period_us`.
    VideoFrames(std::int64_t from_us, std::optional<std::int64_t> to_us, std::int64_t period_us, Sink sink);

    // The display showed `shown` from `from_us` until just before `to_us`. The frames before
    // the first picture was shown get that picture.
    void waited(std::int64_t from_us, std::int64_t to_us, const Picture& shown);
    // The run ended at `end_us` showing `last`: the frames left get it, up to the span's end or
    // the run's, whichever comes first. Returns how many frames there are.
    std::int64_t finish(std::int64_t end_us, const Picture& last);

    std::int64_t from_us() const { return from_us_; }
    // Where the span ends, once known; the time of the frame to come.
    std::optional<std::int64_t> end_us() const { return to_us_; }
    std::int64_t next_frame_us() const { return from_us_ + next_ * period_us_; }

private:
    void emit_before(std::int64_t until_us, const Picture& picture);

    std::int64_t from_us_;
    std::optional<std::int64_t> to_us_;
    std::int64_t period_us_;
    Sink sink_;
    std::int64_t next_ = 0;
};

}  // namespace platform
