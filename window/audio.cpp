#include "audio.h"

#include <SDL.h>

#include <algorithm>
#include <span>

namespace window {

namespace {

// 256 samples are 5.8 ms at 44.1 kHz: short enough that a tone starts well within 30 ms.
constexpr Uint16 buffer_samples = 256;

}  // namespace

// The buffer the device asked for last starts to sound about now. A change at host time t goes
// into the next buffer, as far into it as t lies after that request, so tones keep their
// lengths and every change is heard one buffer after it was made.
std::int64_t stream_time_us(const StreamPosition& position, std::int64_t host_us) {
    const std::int64_t rate = position.sample_rate;
    const std::int64_t rendered_us = (position.rendered_samples * 1'000'000 + rate - 1) / rate;
    const std::int64_t wanted =
        rendered_us + std::max<std::int64_t>(0, host_us - position.last_request_host_us);
    return std::max(wanted, position.last_change_stream_us);
}

// Closing the device first ends the callbacks, which use this object's members. The subsystem has
// its own flag because it may have started without a device opening.
Speaker::~Speaker() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speaker::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    started_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = synth_.sample_rate();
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
    position_.sample_rate = synth_.sample_rate();
    position_.last_request_host_us = clock_.now_us();
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::fill(void* self, Uint8* stream, int length) {
    auto& speaker = *static_cast<Speaker*>(self);
    const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    speaker.position_.last_request_host_us = speaker.clock_.now_us();
    speaker.synth_.render(std::span(reinterpret_cast<std::int16_t*>(stream), count));
    speaker.position_.rendered_samples += static_cast<std::int64_t>(count);
}

void Speaker::set_tone(std::int64_t at_us, int hz) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    position_.last_change_stream_us = stream_time_us(position_, at_us);
    synth_.set_tone(position_.last_change_stream_us, hz);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace window
