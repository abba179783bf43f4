#include "web/web_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "web/page.h"

namespace web {

namespace {

// The page's keys, watched by the player; `time` starts at the wall clock's present.
platform::RunSettings page_run_settings() {
    platform::RunSettings settings;
    settings.epoch = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    settings.then = platform::RunSettings::Then::live;
    return settings;
}

}  // namespace

WebDevice::WebDevice() : origin_ms_(page::now_ms()) {}

// Painting waits for the page's next display frame: a run of short waits then converts what
// changed once a frame, however often the game shows it.
void WebDevice::show(const platform::Picture& picture) {
    shown_ = &picture;
    page::request_paint();
}

std::span<const platform::Area> WebDevice::paint() {
    if (!shown_) return {};
    return canvas_.update(*shown_);
}

std::int64_t WebDevice::real_us() const {
    return static_cast<std::int64_t>((page::now_ms() - origin_ms_) * 1000.0);
}

platform::RealTime WebDevice::now() { return platform::RealTime{platform::microseconds{real_us()}}; }

double WebDevice::page_ms(platform::RealTime at) const {
    return origin_ms_ + static_cast<double>(at.time_since_epoch().count()) / 1000.0;
}

// The deadline goes to the page as a time on its own clock, so the page and this loop agree on
// when it has come, and a wait that begins late ends on time all the same
// (platform/hosting/real_pace.h). A wait that a key may end sleeps a little at a time, so that
// the key ends it soon.
void WebDevice::sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) {
    if (deadline == no_deadline) {
        while (typed.empty()) {
            page::wait_for_key();
            take_keys(typed);
        }
        return;
    }
    const double deadline_ms = page_ms(deadline);
    if (!until_key) {
        while (page::now_ms() < deadline_ms) page::sleep_until(deadline_ms);
        take_keys(typed);
        return;
    }
    constexpr double slice_ms = 50;
    while (page::now_ms() < deadline_ms) {
        page::sleep_until(std::min(deadline_ms, page::now_ms() + slice_ms));
        take_keys(typed);
        if (!typed.empty()) return;
    }
}

void WebDevice::take_keys(platform::KeyQueue& typed) {
    constexpr int batch = 64;
    constexpr int extended = 256;
    std::array<int, batch> codes{};
    int taken = 0;
    do {
        taken = page::take_keys(codes.data(), batch);
        for (int k = 0; k < taken; ++k) {
            const int code = codes[static_cast<std::size_t>(k)];
            if (code >= extended) {
                typed.push_extended(static_cast<std::uint8_t>(code - extended));
            } else {
                typed.push(static_cast<std::uint8_t>(code));
            }
        }
    } while (taken == batch);
}

void WebDevice::sound(int hz) {
    tone_hz_ = hz;
    if (!speaker_) return;
    if (hz != 0 && page::wake_audio()) speaker_->restart(real_us());
    speaker_->set_tone(real_us(), hz);
}

void WebDevice::start_audio(int sample_rate) {
    speaker_.emplace(sample_rate, real_us());
    if (tone_hz_ != 0) speaker_->set_tone(real_us(), tone_hz_);
}

std::span<const std::int16_t> WebDevice::render_audio(std::size_t count) {
    if (!speaker_) return {};
    audio_.resize(count);
    speaker_->render(audio_, real_us());
    return audio_;
}

// The last picture stays on the page; the game's stack stays parked in its final wait, since
// nothing is to run after it.
void WebDevice::end(const platform::RunEnd& end) {
    if (shown_) page::request_paint();
    page::ended(end.status);
    for (;;) page::park();
}

WebHost::PageRecord::PageRecord(platform::WallTime epoch)
    : replay("the QUORBINEX page " QUORBINEX_VERSION, epoch.time_since_epoch().count(), page::recorded) {}

void WebHost::PageRecord::finish(const platform::RunEnd& end) noexcept {
    replay.ended(platform::whole_ms(end.at), platform::told(end));
}

WebHost::WebHost() : settings_(page_run_settings()), record_(settings_.epoch) {}

void WebHost::watch(platform::KeyScript script) {
    if (script.epoch_seconds)
        settings_.epoch = platform::WallTime{std::chrono::seconds{*script.epoch_seconds}};
    keys_ = std::move(script.keys);
    settings_.replay = keys_;
    settings_.then = platform::RunSettings::Then::replay;
    settings_.watched = true;
    settings_.length = platform::at_ms(script.end_ms);
}

platform::Run& WebHost::run() {
    if (!run_) run_.emplace(device_, settings_, &record_);
    return *run_;
}

}  // namespace web
