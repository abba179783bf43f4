#include "platform/hosting/sound/synth.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::int64_t us_per_second = 1'000'000;
}

Synth::Synth(int sample_rate) : sample_rate_(std::max(sample_rate, 1)) {}

std::int64_t Synth::samples_before(std::int64_t at_us) const {
    // The first k with k / rate >= at_us / 10^6, in two parts so that no product overflows.
    if (at_us <= 0) return 0;
    const std::int64_t seconds = at_us / us_per_second;
    const std::int64_t rest_us = at_us % us_per_second;
    return seconds * sample_rate_ + (rest_us * sample_rate_ + us_per_second - 1) / us_per_second;
}

std::uint32_t Synth::phase_step_for(int hz) const {
    if (hz <= 0) return 0;
    // Above half the sample rate the wave folds back, as any sampled square wave does.
    const auto step = (static_cast<std::uint64_t>(hz) << 32) / static_cast<std::uint64_t>(sample_rate_);
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(step, 1));
}

void Synth::set_tone(std::int64_t at_us, int hz) {
    at_us = std::max({at_us, last_change_us_, std::int64_t{0}});
    last_change_us_ = at_us;
    if (hz > 0) {
        // A new tone retunes at once, so a silence still held back for the last one is void.
        while (!changes_.empty() && changes_.back().first_sample > samples_before(at_us)) {
            changes_.pop_back();
        }
        last_sound_us_ = at_us;
        sounding_requested_ = true;
        changes_.push_back({samples_before(at_us), phase_step_for(hz)});
        return;
    }
    if (!sounding_requested_) return;
    sounding_requested_ = false;
    at_us = std::max(at_us, last_sound_us_ + shortest_tone_us);
    changes_.push_back({samples_before(at_us), 0});
}

void Synth::render(std::span<std::int16_t> samples) {
    for (std::int16_t& sample : samples) {
        while (!changes_.empty() && changes_.front().first_sample <= next_sample_) {
            phase_step_ = changes_.front().phase_step;
            changes_.pop_front();
        }
        if (phase_step_ == 0) {
            sample = 0;
        } else {
            sample = (phase_ & 0x8000'0000u) ? static_cast<std::int16_t>(-level) : level;
            phase_ += phase_step_;
        }
        ++next_sample_;
    }
}

}  // namespace platform
