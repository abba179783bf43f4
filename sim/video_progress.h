// How far a video is, on standard error while it is a terminal: one line written over and
// over, never more than a few times a second, and gone when the video is done. Nothing at all
// where standard error is a file or a pipe.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace sim {

class VideoProgress {
public:
    // `total_us` of the game's clock to go through, where known beforehand.
    explicit VideoProgress(std::optional<std::int64_t> total_us);
    ~VideoProgress();
    VideoProgress(const VideoProgress&) = delete;
    VideoProgress& operator=(const VideoProgress&) = delete;

    // `done_us` of the game's clock are in the video.
    void at(std::int64_t done_us);

private:
    using Clock = std::chrono::steady_clock;

    bool shown_;
    std::optional<std::int64_t> total_us_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_shown_{};
    bool written_ = false;
};

}  // namespace sim
