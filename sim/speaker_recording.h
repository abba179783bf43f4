// The speaker's sound of a whole run, in virtual time, into a WAV file.
#pragma once

#include <cstdint>

#include "platform/hosting/output.h"
#include "platform/hosting/synth.h"
#include "sim/wav_writer.h"

namespace sim {

class SpeakerRecording {
public:
    explicit SpeakerRecording(platform::Output& out);

    // From `at_us` on the speaker plays `hz` (0: silent). Calls come in time order.
    void tone(std::int64_t at_us, int hz);
    // The run ended at `end_us`: the output holds the sound up to then.
    void finish(std::int64_t end_us);

private:
    void render_until(std::int64_t at_us);

    platform::Synth synth_;
    WavWriter wav_;
};

}  // namespace sim
