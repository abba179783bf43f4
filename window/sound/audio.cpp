/*
 * Plays the speaker's tones through an SDL audio device. SDL calls fill on its audio thread
 * whenever it needs samples, while the other methods run on the caller's side; both use stream_,
 * so set_tone and resume change it under the device's lock. open comes first: until it succeeds,
 * device_ is 0 and the controls do nothing.
 */
#include "window/sound/audio.h"

#include <SDL.h>

#include <span>

#include "window/sound/sound_messages.h"

namespace window {

namespace {

// 256 samples are 5.8 ms at 44.1 kHz: short enough that a tone starts well within 30 ms.
constexpr Uint16 buffer_samples = 256;

}  // namespace

Speaker::~Speaker() {
    // Closing the device ends the callbacks, so it must happen before stream_ is destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speaker::open(int volume) {
    volume_ = volume;
    quiet_sound_system_messages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    // Set before the device is tried, so the destructor balances the initialisation even if that
    // fails.
    started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = stream_.sample_rate();
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = buffer_samples;
    wanted.callback = &Speaker::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the device wants, so the synthesiser's
    // rate and format hold.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        error_ = SDL_GetError();
        return false;
    }
    // SDL opens a device paused, so fill is not running yet and no lock is needed.
    stream_.restart(clock_.now_us());
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::fill(void* self, Uint8* stream, int length) {
    auto& speaker = *static_cast<Speaker*>(self);
    const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    const std::span samples(reinterpret_cast<std::int16_t*>(stream), count);
    speaker.stream_.render(samples, speaker.clock_.now_us());
    if (speaker.volume_ == 100) return;
    // At 50 percent, 10000 becomes 5000; the product is an int, so it does not overflow 16 bits.
    for (std::int16_t& sample : samples) sample = static_cast<std::int16_t>(sample * speaker.volume_ / 100);
}

void Speaker::set_tone(std::int64_t at_us, int hz) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    stream_.set_tone(at_us, hz);
    SDL_UnlockAudioDevice(device_);
}

void Speaker::pause() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

void Speaker::resume(std::int64_t at_us) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    stream_.restart(at_us);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

}  // namespace window
