// The speaker in the page: the platform's synthesiser, pulled by the page's audio callback one
// buffer at a time. Tone changes come on the host's clock; they land in the next buffer the
// callback asks for, as far into it as they came after the last request, so tones keep their
// lengths and nothing goes into what is already rendered.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/synth.h"

namespace web {

class SpeakerStream {
public:
    // `host_us` is the host's clock when the audio device starts asking for samples.
    SpeakerStream(int sample_rate, std::int64_t host_us);

    // The device stood still (suspended while silent) and goes on at host time `host_us`: what
    // comes next lands at the head of its next buffer.
    void restart(std::int64_t host_us) { last_request_host_us_ = host_us; }

    // From host time `host_us` on the speaker plays `hz` (0: silent). Calls come in time order.
    void set_tone(std::int64_t host_us, int hz);

    // The next `count` samples, asked for at host time `host_us`. Valid until the next call.
    std::span<const std::int16_t> render(std::size_t count, std::int64_t host_us);

private:
    std::int64_t stream_us(std::int64_t host_us) const;

    platform::Synth synth_;
    std::vector<std::int16_t> buffer_;
    std::int64_t rendered_samples_ = 0;
    std::int64_t last_request_host_us_;
    std::int64_t last_change_stream_us_ = 0;
};

}  // namespace web
