// The speaker's sound of a whole run, in virtual time, into a WAV file.
#pragma once

#include <cstdint>

#include "platform/hosting/files/output.h"
#include "platform/hosting/sound/synth.h"
#include "sim/wav_writer.h"

namespace sim {

// The longest sound --wav records: a day, 7.6 GB, past the 13.5 hours at which the file
// becomes RF64, and written in seconds. A run that goes on longer is refused, so that one key
// at the end of time cannot ask for years of samples.
inline constexpr std::int64_t longest_sound_hours = 24;

class SpeakerRecording {
public:
    explicit SpeakerRecording(platform::Output& out);

    // From `at_us` on the speaker plays `hz` (0: silent). Calls come in time order. Both
    // throw sim::Error for a time past the longest sound.
    void tone(std::int64_t at_us, int hz);
    // The run ended at `end_us`: the output holds the sound up to then.
    void finish(std::int64_t end_us);

private:
    void render_until(std::int64_t at_us);

    platform::Synth synth_;
    WavWriter wav_;
};

}  // namespace sim
