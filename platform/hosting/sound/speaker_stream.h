// The speaker on a sound device that pulls samples one buffer at a time: the platform's
// synthesiser, fed with tone changes on the host's clock. A change lands in the next buffer the
// device asks for, as far into it as it came after the last request, so tones keep their
// lengths, every change is heard one buffer after it was made, and nothing goes into what is
// already rendered.
#pragma once

#include <cstdint>
#include <span>

#include "platform/hosting/sound/synth.h"

namespace platform {

class SpeakerStream {
public:
    // `host_us` is the host's clock when the device starts asking for samples.
    SpeakerStream(int sample_rate, std::int64_t host_us);

    // The device stood still (suspended while silent) or starts again at host time `host_us`:
    // what comes next lands at the head of its next buffer.
    void restart(std::int64_t host_us) { last_request_host_us_ = host_us; }

    // From host time `host_us` on the speaker plays `hz` (0: silent). Calls come in time order.
    void set_tone(std::int64_t host_us, int hz);

    // Fills `samples`, the buffer the device asks for at host time `host_us`.
    void render(std::span<std::int16_t> samples, std::int64_t host_us);

    int sample_rate() const { return synth_.sample_rate(); }

private:
    std::int64_t stream_us(std::int64_t host_us) const;

    Synth synth_;
    std::int64_t rendered_samples_ = 0;
    std::int64_t last_request_host_us_;
};

}  // namespace platform
