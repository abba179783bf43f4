#include "web/web_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "platform/hosting/run_limits.h"
#include "web/page.h"

namespace web {

namespace {

constexpr std::int64_t us_per_second = 1'000'000;

std::int64_t wall_clock_seconds() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

}  // namespace

WebHost::WebHost()
    : origin_ms_(page::now_ms()),
      epoch_seconds_(wall_clock_seconds()),
      replay_("the QUORBINEX page " QUORBINEX_VERSION, epoch_seconds_, page::recorded) {}

// Painting waits for the page's next display frame: a run of short waits then converts what
// changed once a frame, however often the game shows it.
void WebHost::show(const platform::Picture& picture) {
    shown_ = &picture;
    page::request_paint();
}

std::span<const platform::Area> WebHost::paint() {
    if (!shown_) return {};
    return canvas_.update(*shown_);
}

std::int64_t WebHost::real_us() const {
    return static_cast<std::int64_t>((page::now_ms() - origin_ms_) * 1000.0);
}

double WebHost::real_deadline_ms(std::int64_t from_us, std::int64_t until_us) {
    return origin_ms_ + static_cast<double>(pace_.deadline_us(from_us, until_us, real_us())) / 1000.0;
}

std::int64_t WebHost::wall_seconds() { return epoch_seconds_ + run_.now_us() / us_per_second; }

void WebHost::take_keys() {
    platform::KeyQueue& queue = run_.arrivals();
    constexpr int batch = 64;
    constexpr int extended = 256;
    std::array<int, batch> codes{};
    int taken = 0;
    do {
        taken = page::take_keys(codes.data(), batch);
        for (int k = 0; k < taken; ++k) {
            const int code = codes[static_cast<std::size_t>(k)];
            if (code >= extended) {
                queue.push_extended(static_cast<std::uint8_t>(code - extended));
            } else {
                queue.push(static_cast<std::uint8_t>(code));
            }
        }
    } while (taken == batch);
}

void WebHost::pump_keys(platform::KeyQueue& queue) {
    take_keys();
    if (player_) return player_->pump_keys(queue);
    run_.look(queue);
}

void WebHost::watch(platform::KeyScript script) {
    if (script.epoch_seconds) epoch_seconds_ = *script.epoch_seconds;
    player_.emplace(std::move(script.keys), platform::longest_run_ms * 1000,
                    static_cast<platform::ScriptClock&>(*this));
}

void WebHost::pass_until(std::int64_t until_us) {
    constexpr double slice_ms = 50;
    const double deadline_ms = real_deadline_ms(watched_us_, until_us);
    while (page::now_ms() < deadline_ms) {
        page::sleep_until(std::min(deadline_ms, page::now_ms() + slice_ms));
        stop_watching_if_typed();
    }
    watched_us_ = until_us;
}

void WebHost::stop_watching_if_typed() {
    take_keys();
    if (!run_.arrivals().empty()) end(1);
}

// The deadline goes to the page as a time on its own clock, so the page and this loop agree on
// when it has come, and a wait that begins late ends on time all the same (platform/hosting/real_pace.h).
void WebHost::wait_until(std::int64_t until_us, platform::KeyQueue& queue) {
    if (player_) return player_->wait_until(until_us, queue);
    const double deadline_ms = real_deadline_ms(run_.now_us(), until_us);
    while (page::now_ms() < deadline_ms) page::sleep_until(deadline_ms);
    take_keys();
    run_.waited_until(until_us, queue);
}

void WebHost::wait_for_key(platform::KeyQueue& queue) {
    if (player_) {
        player_->pump_keys(queue);
        if (queue.empty() && !player_->keys_left()) {
            // The replay has no key left: its last picture stays until one is typed.
            while (run_.arrivals().empty()) {
                page::wait_for_key();
                take_keys();
            }
            end(1);
        }
        return player_->wait_for_key(queue);
    }
    pump_keys(queue);
    if (!queue.empty()) return;
    const std::int64_t begun = real_us();
    // Keys that came too late for the last look need no wait, only the clock's next move.
    while (run_.arrivals().empty()) {
        page::wait_for_key();
        take_keys();
    }
    run_.waited_for_key(real_us() - begun, queue);
}

void WebHost::speaker(int hz) {
    tone_hz_ = hz;
    if (!speaker_) return;
    if (hz != 0 && page::wake_audio()) speaker_->restart(real_us());
    speaker_->set_tone(real_us(), hz);
}

void WebHost::start_audio(int sample_rate) {
    speaker_.emplace(sample_rate, real_us());
    if (tone_hz_ != 0) speaker_->set_tone(real_us(), tone_hz_);
}

std::span<const std::int16_t> WebHost::render_audio(std::size_t count) {
    if (!speaker_) return {};
    audio_.resize(count);
    speaker_->render(audio_, real_us());
    return audio_;
}

// The last picture stays on the page; the game's stack stays parked in its final wait, since
// nothing is to run after it.
void WebHost::end(int status) {
    if (!player_)
        replay_.ended("exit " + std::to_string(status) + " at " + std::to_string(run_.now_us() / 1000) +
                      " ms");
    if (shown_) page::request_paint();
    page::ended(status);
    for (;;) page::park();
}

}  // namespace web
