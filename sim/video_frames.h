// Which picture each frame of a video shows: frame k of a span that starts at FROM is the
// picture as it stands during the wait in which the clock reaches FROM + k periods, as --shot
// takes it; the clock moves only while the game waits, so its waits cover the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/drawing/picture.h"

namespace sim {

class VideoFrames {
public:
    // Each frame, in order, with its index from 0.
    using Sink = std::function<void(std::int64_t index, const platform::Picture&)>;

    // The span from `from_us` until just before `to_us` (none: the end of the run), one frame
    // every `period_us`.
    VideoFrames(std::int64_t from_us, std::optional<std::int64_t> to_us, std::int64_t period_us, Sink sink);

    // The display showed `shown` from `from_us` until just before `to_us`. The frames before
    // the first picture was shown get that picture.
    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown);
    // The run ended at `end_us` showing `last`: the frames left get it. Throws sim::Error for a
    // span that is not within the run. Returns how many frames there are.
    std::int64_t finish(std::int64_t end_us, const platform::Picture& last);

    // Where the span ends, once known; the time of the frame to come.
    std::optional<std::int64_t> end_us() const { return to_us_; }
    std::int64_t next_frame_us() const { return from_us_ + next_ * period_us_; }

private:
    void emit_before(std::int64_t until_us, const platform::Picture& picture);

    std::int64_t from_us_;
    std::optional<std::int64_t> to_us_;
    std::int64_t period_us_;
    Sink sink_;
    std::int64_t next_ = 0;
};

}  // namespace sim
