// The speaker's sound for every host: the tone's on and off times become 16-bit samples of a
// square wave. Hosts feed it the changes in time order and pull samples as their device wants.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

class Synth {
public:
    static constexpr int default_sample_rate = 44100;

    explicit Synth(int sample_rate = default_sample_rate);

    // From `at_us` on the speaker plays `hz`; 0 silences it. Calls come in time order.
    void set_tone(std::int64_t at_us, int hz);

    // Fills `samples` with the next stretch of sound; sample k of the whole stream lies at
    // k / sample_rate seconds.
    void render(std::span<std::int16_t> samples);

    int sample_rate() const { return sample_rate_; }

private:
    int sample_rate_;
};

}  // namespace platform
