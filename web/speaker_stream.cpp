#include "speaker_stream.h"

#include <algorithm>

namespace web {

SpeakerStream::SpeakerStream(int sample_rate, std::int64_t host_us)
    : synth_(sample_rate), last_request_host_us_(host_us) {}

std::int64_t SpeakerStream::stream_us(std::int64_t host_us) const {
    // Rounded down: the synthesiser rounds up to the next sample, which is then the first one
    // not yet rendered.
    const std::int64_t rendered_us = rendered_samples_ * 1'000'000 / synth_.sample_rate();
    const std::int64_t wanted = rendered_us + std::max<std::int64_t>(0, host_us - last_request_host_us_);
    return std::max(wanted, last_change_stream_us_);
}

void SpeakerStream::set_tone(std::int64_t host_us, int hz) {
    last_change_stream_us_ = stream_us(host_us);
    synth_.set_tone(last_change_stream_us_, hz);
}

std::span<const std::int16_t> SpeakerStream::render(std::size_t count, std::int64_t host_us) {
    buffer_.resize(count);
    last_request_host_us_ = host_us;
    synth_.render(buffer_);
    rendered_samples_ += static_cast<std::int64_t>(count);
    return buffer_;
}

}  // namespace web
