/*
 * Renders the speaker's sound into a WAV in step with the run: a change of tone, or the end of the
 * run, first brings the samples up to that moment.
 */
#include "sim/speaker_recording.h"

#include <algorithm>
#include <array>
#include <string>

#include "sim/error.h"

namespace sim {

SpeakerRecording::SpeakerRecording(platform::Output& out) : wav_(out, platform::Synth::default_sample_rate) {}

void SpeakerRecording::tone(std::int64_t at_us, int hz) {
    // Rendered up to the change first, so that the synthesiser holds only the changes to come.
    render_until(at_us);
    synth_.set_tone(at_us, hz);
}

void SpeakerRecording::finish(std::int64_t end_us) {
    render_until(end_us);
    wav_.finish();
}

void SpeakerRecording::render_until(std::int64_t at_us) {
    constexpr std::int64_t longest_us = longest_sound_hours * 3600 * 1'000'000;
    if (at_us > longest_us)
        throw Error("the run goes on past " + std::to_string(longest_sound_hours) +
                    " hours, the longest sound --wav records: give --until");
    // A total counted from the start of the run and not a length, so rounding does not add up from
    // call to call and a repeated time adds nothing.
    const std::int64_t target = synth_.samples_before(at_us);
    std::array<std::int16_t, 8192> chunk;
    while (wav_.samples_written() < target) {
        // With 20000 samples to go, the passes render 8192, 8192 and 3616.
        const auto count = static_cast<std::size_t>(
            std::min<std::int64_t>(target - wav_.samples_written(), static_cast<std::int64_t>(chunk.size())));
        const std::span<std::int16_t> part(chunk.data(), count);
        synth_.render(part);
        wav_.append(part);
    }
}

}  // namespace sim
