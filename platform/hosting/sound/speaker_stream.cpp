#include "platform/hosting/sound/speaker_stream.h"

#include <algorithm>

namespace platform {

SpeakerStream::SpeakerStream(int sample_rate, std::int64_t host_us)
    : synth_(sample_rate), last_request_host_us_(host_us) {}

// The buffer the device asked for last starts to sound about now; a change goes after it. The
// synthesiser puts none before the change before it.
std::int64_t SpeakerStream::stream_us(std::int64_t host_us) const {
    // Rounded down: the synthesiser rounds up to the next sample, which is then the first one
    // not yet rendered. Rounded up, the change would land a sample late.
    const std::int64_t rendered_us = rendered_samples_ * 1'000'000 / synth_.sample_rate();
    return rendered_us + std::max<std::int64_t>(0, host_us - last_request_host_us_);
}

void SpeakerStream::set_tone(std::int64_t host_us, int hz) { synth_.set_tone(stream_us(host_us), hz); }

void SpeakerStream::render(std::span<std::int16_t> samples, std::int64_t host_us) {
    last_request_host_us_ = host_us;
    synth_.render(samples);
    rendered_samples_ += static_cast<std::int64_t>(samples.size());
}

}  // namespace platform
