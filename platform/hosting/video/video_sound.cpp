/*
 * Renders the run from time 0 through one synthesiser and hands on only the samples inside the
 * span. A tone first brings the sound up to its own time, then queues its change; the end flushes
 * what is left.
 */
#include "platform/hosting/video/video_sound.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

VideoSound::VideoSound(std::int64_t from_us, std::optional<std::int64_t> to_us, int sample_rate, Sink sink)
    : from_us_(from_us), to_us_(to_us), synth_(sample_rate), sink_(std::move(sink)) {}

void VideoSound::tone(std::int64_t at_us, int hz) {
    until(at_us);
    synth_.set_tone(at_us, hz);
}

void VideoSound::until(std::int64_t at_us) {
    if (to_us_) at_us = std::min(at_us, *to_us_);
    const std::int64_t first = synth_.samples_before(from_us_);
    const std::int64_t target = synth_.samples_before(at_us);
    std::array<std::int16_t, 8192> chunk;
    // A target already reached renders nothing.
    while (rendered_ < target) {
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(target - rendered_, static_cast<std::int64_t>(chunk.size())));
        const std::span<std::int16_t> part(chunk.data(), count);
        synth_.render(part);
        // If first is 10000, the second chunk starts at 8192: 1808 samples are skipped and, when
        // it is full, 6384 go out.
        const std::int64_t skipped =
            std::clamp<std::int64_t>(first - rendered_, 0, static_cast<std::int64_t>(count));
        rendered_ += static_cast<std::int64_t>(count);
        if (static_cast<std::size_t>(skipped) < count) sink_(part.subspan(static_cast<std::size_t>(skipped)));
    }
}

void VideoSound::end(std::int64_t end_us) {
    to_us_ = std::min(to_us_.value_or(end_us), end_us);
    until(end_us);
}

}  // namespace platform
