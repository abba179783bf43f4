// The PC speaker on the sound card: the platform's synthesiser, pulled by an SDL audio device in
// small buffers so that a tone is heard within a few milliseconds of the call that starts it.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <string>

#include "monotonic_clock.h"
#include "platform/synth.h"

namespace window {

// How far the device has taken the sound, as the audio thread last left it.
struct StreamPosition {
    std::int64_t rendered_samples = 0;
    int sample_rate = platform::Synth::default_sample_rate;
    std::int64_t last_request_host_us = 0;   // when the device last asked for samples
    std::int64_t last_change_stream_us = 0;  // where the tone last changed
};

// Where in the stream a change of tone made at host time `host_us` belongs: never in what is
// already rendered, never before the change before it.
std::int64_t stream_time_us(const StreamPosition& position, std::int64_t host_us);

class Speaker {
public:
    explicit Speaker(const MonotonicClock& clock) : clock_(clock) {}
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker();

    // Opens the default audio device. False when there is none; `error()` says why.
    bool open();
    const std::string& error() const { return error_; }

    // From host time `at_us` on, the speaker plays `hz` (0: silent). Calls come in time order.
    // Does nothing when no device is open.
    void set_tone(std::int64_t at_us, int hz);

private:
    static void fill(void* self, Uint8* stream, int length);

    const MonotonicClock& clock_;
    std::string error_;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    platform::Synth synth_;
    // Shared with the audio thread, under the device's lock.
    StreamPosition position_;
};

}  // namespace window
