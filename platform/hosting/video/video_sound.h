// A video's sound, for every host that makes one: the speaker's square wave as the synthesiser
// renders it for the whole run, of which the span's part goes on; what lies before the span is
// rendered all the same, so that its tones go on into it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/hosting/sound/synth.h"

namespace platform {

class VideoSound {
public:
    // The span's samples, in order, a stretch at a time.
    using Sink = std::function<void(std::span<const std::int16_t>)>;

    // The span from `from_us` until just before `to_us` (none: until end()), at `sample_rate`.
    VideoSound(std::int64_t from_us, std::optional<std::int64_t> to_us, int sample_rate, Sink sink);

    // From `at_us` on the speaker plays `hz` (0: silent); calls come in time order.
    void tone(std::int64_t at_us, int hz);
    // Every tone from here on changes at `at_us` or later: the sound up to there goes out.
    void until(std::int64_t at_us);
    // The run (or the span) ended at `end_us`: the rest of the span's sound goes out.
    void end(std::int64_t end_us);

private:
    std::int64_t from_us_;
    std::optional<std::int64_t> to_us_;
    Synth synth_;
    Sink sink_;
    std::int64_t rendered_ = 0;
};

}  // namespace platform
