#include "web/web_host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "web/page.h"
#include "web/page_key.h"

namespace web {

namespace {

// The program a replay recorded here names.
constexpr std::string_view program = "the QUORBINEX page " QUORBINEX_VERSION;

// The timeline moves at most this often in real time while the replay plays, so that a replay
// played as fast as the machine allows spends its time in the game, not the page.
constexpr double watching_told_every_ms = 50;

}  // namespace

std::string page_replay_opening() {
    return "# QUORBINEX replay, recorded by " + std::string(program) + " on ";
}

WebDevice::WebDevice() : origin_ms_(page::now_ms()) {}

// Painting waits for the page's next display frame: a run of short waits then converts what
// changed once a frame, however often the game shows it. A frame that shows a key is painted as
// its wait begins (host.js).
void WebDevice::show(const platform::Picture& picture) {
    shown_ = &picture;
    page::request_paint();
}

void WebDevice::run_begins() {
    shown_ = nullptr;
    told_.reset();
    sound(0);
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
// (platform/hosting/run/real_pace.h). A wait that a key may end sleeps a little at a time, so that
// the key ends it soon. The page hidden, or a moment asked for on the timeline, ends any wait:
// the run then stands still, or seeks.
void WebDevice::sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) {
    if (deadline == no_deadline) {
        while (typed.empty() && !page::interrupted()) {
            page::wait_for_key();
            take_keys(typed);
        }
        return;
    }
    const double deadline_ms = page_ms(deadline);
    if (!until_key) {
        while (page::now_ms() < deadline_ms && !page::interrupted()) page::sleep_until(deadline_ms);
        take_keys(typed);
        return;
    }
    constexpr double slice_ms = 50;
    while (page::now_ms() < deadline_ms && !page::interrupted()) {
        page::sleep_until(std::min(deadline_ms, page::now_ms() + slice_ms));
        take_keys(typed);
        if (!typed.empty()) return;
    }
}

void WebDevice::take_keys(platform::KeyQueue& typed) {
    constexpr int batch = 64;
    std::array<int, batch> codes{};
    int taken = 0;
    do {
        taken = page::take_keys(codes.data(), batch);
        for (int k = 0; k < taken; ++k) {
            typed.push(key_of_page_code(codes[static_cast<std::size_t>(k)]));
        }
    } while (taken == batch);
}

bool WebDevice::away() { return page::hidden(); }

void WebDevice::wait_while_away(platform::KeyQueue& typed) {
    while (page::hidden()) page::wait_until_shown();
    take_keys(typed);
}

void WebDevice::keep_answering(platform::KeyQueue& typed) {
    page::breathe();
    take_keys(typed);
}

void WebDevice::watching(const std::optional<platform::WatchState>& state) {
    if (!state) {
        told_.reset();
        page::watching_ended();
        page::record_live();
        return;
    }
    const double now_ms = page::now_ms();
    const bool changed = !told_ || told_->paused != state->paused || told_->speed != state->speed ||
                         told_->length != state->length || (state->paused && told_->at != state->at);
    if (!changed && now_ms - told_at_ms_ < watching_told_every_ms) return;
    told_ = state;
    told_at_ms_ = now_ms;
    const auto ms = [](platform::GameTime at) { return static_cast<double>(platform::whole_ms(at)); };
    page::watching(ms(state->at), ms(state->length), state->paused, state->speed.told(),
                   platform::clock_told(state->at), platform::watching_told(*state));
}

std::string seconds_told(platform::GameTime at) {
    std::string told = platform::clock_told(at);
    return told.substr(0, told.rfind('.'));
}

void WebDevice::resuming(const std::optional<platform::GameTime>& at) {
    if (at) return page::resuming(seconds_told(*at));
    page::resumed();
    page::record_live();
}

std::optional<platform::GameTime> WebDevice::seek_asked() {
    const double ms = page::seek_asked();
    if (ms < 0) return std::nullopt;
    return platform::at_ms(std::llround(ms));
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

// The last picture stays on the page until the next run shows one.
void WebDevice::end(const platform::RunEnd& end) {
    last_end_ = end;
    if (shown_) page::request_paint();
    page::leave_run();
}

WebHost::PageRecord::PageRecord(platform::WallTime start) : epoch(start) { restarted(); }

void WebHost::PageRecord::finish(const platform::RunEnd& end) noexcept {
    replay->ended(platform::whole_ms(end.at), platform::told(end));
}

void WebHost::PageRecord::restarted() {
    page::restarted();
    replay.emplace(program, epoch.time_since_epoch().count(), page::recorded);
}

void WebHost::play_live() {
    platform::RunSettings first;
    first.then = platform::RunSettings::Then::live;
    first.epoch = platform::wall_clock_now();
    start({}, first);
    page::record_live();
}

void WebHost::watch(platform::KeyScript script) {
    platform::RunSettings first;
    first.watched = true;
    first.length = platform::replay_length(script);
    std::optional<platform::KeyScript> replay{std::move(script)};
    first.epoch = platform::run_epoch(replay, platform::wall_clock_now());
    start(std::move(replay->keys), first);
}

void WebHost::resume(platform::KeyScript script) {
    platform::RunSettings first;
    first.then = platform::RunSettings::Then::live_after_key;
    first.fast_until = platform::replay_length(script);
    std::optional<platform::KeyScript> replay{std::move(script)};
    first.epoch = platform::run_epoch(replay, platform::wall_clock_now());
    start(std::move(replay->keys), first);
}

void WebHost::start(std::vector<platform::ScriptedKey> replay, const platform::RunSettings& first) {
    // The session's runs refer to the record: it goes first.
    session_.reset();
    record_.reset();
    record_.emplace(first.epoch);
    session_.emplace(device_, std::move(replay), first, &*record_, tracer_);
}

bool WebHost::after_run() {
    const platform::RunEnd& end = device_.last_end();
    if (session_->goes_on_after(end)) return true;
    page::ended(end.status);
    return false;
}

}  // namespace web
