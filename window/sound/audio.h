// The PC speaker on the sound card: the platform's synthesiser, pulled by an SDL audio device in
// small buffers so that a tone is heard within a few milliseconds of the call that starts it.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <string>

#include "platform/hosting/sound/speaker_stream.h"
#include "window/program/monotonic_clock.h"

namespace window {

class Speaker {
public:
    explicit Speaker(const MonotonicClock& clock)
        : clock_(clock), stream_(platform::Synth::default_sample_rate, clock.now_us()) {}
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    ~Speaker();

    // Opens the default audio device, to play at `volume` percent. False when there is none;
    // `error()` says why.
    bool open(int volume);
    const std::string& error() const { return error_; }

    // From host time `at_us` on, the speaker plays `hz` (0: silent). Calls come in time order.
    // Does nothing when no device is open.
    void set_tone(std::int64_t at_us, int hz);

    // Silent from now until resume(): the device stands still, and what is sounding when it
    // starts again at host time `at_us` goes on from there.
    void pause();
    void resume(std::int64_t at_us);

private:
    static void fill(void* self, Uint8* stream, int length);

    const MonotonicClock& clock_;
    std::string error_;
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int volume_ = 100;
    // Shared with the audio thread, under the device's lock.
    platform::SpeakerStream stream_;
};

}  // namespace window
