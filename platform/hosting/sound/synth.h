// The speaker's sound for every host: the tone's on and off times become 16-bit samples of a
// square wave. Hosts feed it the changes in time order and pull samples as their device wants.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace platform {

class Synth {
public:
    static constexpr int default_sample_rate = 44100;
    // A full-scale square wave hurts; this is loud enough next to other sounds.
    static constexpr std::int16_t level = 6000;
    // The shortest a tone sounds. Drawing the ball once took milliseconds, so every bounce was
    // a short beep between sound and nosound; today that gap is microseconds and the beep would
    // be lost.
    static constexpr std::int64_t shortest_tone_us = 20000;

    explicit Synth(int sample_rate = default_sample_rate);

    // From `at_us` on the speaker plays `hz`; 0 silences it. Calls come in time order.
    void set_tone(std::int64_t at_us, int hz);

    // Fills `samples` with the next stretch of sound; sample k of the whole stream lies at
    // k / sample_rate seconds.
    void render(std::span<std::int16_t> samples);

    int sample_rate() const { return sample_rate_; }

    // How many samples of the stream lie before `at_us`: the index of the first one at or after.
    std::int64_t samples_before(std::int64_t at_us) const;

private:
    struct Change {
        std::int64_t first_sample;  // the first sample that sounds the new tone
        std::uint32_t phase_step;   // 0: silent
    };

    std::uint32_t phase_step_for(int hz) const;

    int sample_rate_;
    std::deque<Change> changes_;
    std::int64_t next_sample_ = 0;
    std::int64_t last_change_us_ = 0;
    std::int64_t last_sound_us_ = 0;
    bool sounding_requested_ = false;
    // A whole cycle is 2^32; the upper half of the cycle is the wave's low half. Kept through
    // retunes and silences, so a new tone goes on from where the last one was.
    std::uint32_t phase_ = 0;
    std::uint32_t phase_step_ = 0;
};

}  // namespace platform
