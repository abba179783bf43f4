#include "platform/hosting/run/run.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// How often a run at full speed lets the device answer the system, in real time.
constexpr microseconds answer_every{50'000};
// Waits at full speed between two looks at real time, which costs more than a wait there.
constexpr std::int64_t waits_between_looks = 64;
// At unlimited speed, how often the device gets a breath in which it can show a frame, and
// how long: the display shows what it can, the game's calls all happen.
constexpr microseconds breathe_every{20'000};
constexpr microseconds breath{4'000};

std::int64_t us_of(GameTime at) { return at.time_since_epoch().count(); }

}  // namespace

Run::Run(Device& device, const RunSettings& settings, RunRecord* record)
    : device_(device),
      settings_(settings),
      record_(record),
      replay_keyboard_(settings_.replay),
      speed_(settings.speed),
      paused_(settings.paused) {
    if (settings_.fast_until > GameTime{}) return;
    // Nothing to go through at full speed: the run is shown, or live, from its first call.
    if (settings_.then == RunSettings::Then::replay)
        phase_ = Phase::replay;
    else if (settings_.then == RunSettings::Then::live) {
        phase_ = Phase::live;
        live_.emplace(record_ ? record_->key_log() : nullptr);
    }
}

TraceTime Run::trace_time() {
    return settings_.trace_real_time ? on_trace_clock(device_.now()) : on_trace_clock(now());
}

void Run::show(const Picture& picture) {
    shown_ = &picture;
    if (phase_ != Phase::fast) device_.show(picture);
}

void Run::speaker(int hz) {
    tone_hz_ = hz;
    if (phase_ != Phase::fast && !paused_) device_.sound(hz);
}

// Closing and stopping take effect at the next wait, which is never far: the run then ends
// where a replay of it stopped at the same time ends too.
void Run::pump_keys(KeyQueue& queue) {
    if (phase_ == Phase::fast) return replay_keyboard_.type_due(us_of(now_), queue);
    device_.take_keys(typed());
    if (live_)
        live_->look(queue);
    else
        replay_keyboard_.type_due(us_of(now_), queue);
}

void Run::wait_until(GameTime until, KeyQueue& queue) {
    if (phase_ == Phase::live) return live_wait_until(until, queue);
    const GameTime to = std::min(until, settings_.limit);
    if (phase_ == Phase::fast) {
        if (to <= settings_.fast_until) {
            now_ = std::max(now_, to);
            fast_wait_until(until, queue);
            return;
        }
        now_ = std::max(now_, settings_.fast_until);
        leave_fast();
        if (phase_ == Phase::live) return live_wait_until(until, queue);
    }
    replay_wait_until(until, to, queue);
}

void Run::fast_wait_until(GameTime until, KeyQueue& queue) {
    if (++fast_waits_ % waits_between_looks == 0 && real_now() - last_answer_ >= answer_every) {
        device_.keep_answering(typed());
        last_answer_ = real_now();
        stop_if_asked();
    }
    if (until > settings_.limit) finish({EndReason::time_limit, stopped_status, now_});
    pump_keys(queue);
}

void Run::replay_wait_until(GameTime until, GameTime to, KeyQueue& queue) {
    if (!settings_.watched) {
        sleep(pace_.deadline(now_, to, real_now()), false);
        now_ = std::max(now_, to);
    } else {
        for (;;) {
            watch_until(to);
            if (phase_ == Phase::live) return live_wait_until(until, queue);
            if (phase_ == Phase::replay) break;
            // Sought forward: at full speed to the moment, which may lie inside this wait.
            if (to <= settings_.fast_until) {
                now_ = std::max(now_, to);
                return fast_wait_until(until, queue);
            }
            now_ = settings_.fast_until;
            leave_fast();
        }
    }
    if (until > settings_.limit) finish({EndReason::time_limit, stopped_status, now_});
    pump_keys(queue);
}

void Run::live_wait_until(GameTime until, KeyQueue& queue) {
    sleep(pace_.deadline(live_->now(), until, real_now()), false);
    live_->waited_until(until, queue);
}

void Run::wait_for_key(KeyQueue& queue) {
    pump_keys(queue);
    if (!queue.empty()) return;
    if (phase_ == Phase::live) return live_wait_for_key(queue);
    if (const auto next_key_us = replay_keyboard_.next_key_us())
        return wait_until(GameTime{microseconds{*next_key_us}}, queue);
    // The replay has no key left for a game that waits for one.
    if (phase_ == Phase::fast) {
        leave_fast();
        if (phase_ == Phase::live) return live_wait_for_key(queue);
    }
    if (settings_.watched) return watch_at_end();
    finish({EndReason::waiting_for_key, stopped_status, now_});
}

void Run::live_wait_for_key(KeyQueue& queue) {
    const RealTime begun = real_now();
    // Keys that came too late for the last look need no wait, only the clock's next move.
    if (typed().empty()) sleep(Device::no_deadline, true);
    live_->waited_for_key(real_now() - begun, queue);
}

void Run::sleep(RealTime deadline, bool until_key) {
    for (;;) {
        device_.sleep_until(deadline == Device::no_deadline ? deadline : deadline + away_, typed(),
                            until_key);
        stop_if_asked();
        if (!device_.away()) return;
        const RealTime left = device_.now();
        device_.wait_while_away(typed());
        away_ += device_.now() - left;
        stop_if_asked();
        if (real_now() >= deadline || (until_key && !typed().empty())) return;
    }
}

void Run::stop_if_asked() {
    if (const auto reason = device_.stop_asked()) finish({*reason, status_of_stop(*reason), now()});
}

void Run::leave_fast() {
    phase_ = settings_.then == RunSettings::Then::replay ? Phase::replay : Phase::live;
    pace_.restart();
    if (shown_) device_.show(*shown_);
    if (phase_ == Phase::replay) {
        if (!paused_) device_.sound(tone_hz_);
        return tell_watcher();
    }
    record_replayed_keys();
    live_.emplace(record_ ? record_->key_log() : nullptr, now_);
    if (settings_.then == RunSettings::Then::live_after_key) {
        // Nothing of the game is missed: it stands until the player is there.
        device_.resuming(now_);
        while (typed().empty()) sleep(Device::no_deadline, true);
        device_.resuming(std::nullopt);
        pace_.restart();
    }
    device_.sound(tone_hz_);
}

void Run::watch_until(GameTime to) {
    do {
        if (paused_) {
            tell_watcher();
            sleep(Device::no_deadline, true);
            answer_watcher(false);
            if (phase_ != Phase::replay) return;
            continue;
        }
        const GameTime target = step_end_ ? std::min(to, *step_end_) : to;
        const RealTime deadline =
            speed_.unlimited() ? unlimited_deadline() : pace_.deadline(now_, target, real_now(), speed_);
        sleep(deadline, true);
        const RealTime real = real_now();
        now_ =
            speed_.unlimited() || real >= deadline ? target : std::clamp(pace_.at(real, now_), now_, target);
        if (step_end_ && now_ >= *step_end_) {
            step_end_.reset();
            paused_ = true;
            device_.sound(0);
        }
        answer_watcher(false);
        if (phase_ != Phase::replay) return;
        tell_watcher();
    } while (now_ < to);
}

void Run::watch_at_end() {
    device_.sound(0);
    for (;;) {
        device_.watching(WatchState{now_, std::max(settings_.length, now_), speed_, true});
        sleep(Device::no_deadline, true);
        answer_watcher(true);
        if (phase_ != Phase::replay) return;
    }
}

RealTime Run::unlimited_deadline() {
    const RealTime real = real_now();
    if (real - last_breath_ < breathe_every) return real;
    last_breath_ = real;
    return real + breath;
}

void Run::answer_watcher(bool at_end) {
    if (const auto asked = device_.seek_asked()) seek(*asked);
    while (phase_ == Phase::replay) {
        const auto first = watcher_keys_.pop();
        if (!first) return;
        const bool extended = *first == 0 && !watcher_keys_.empty();
        const auto command = watch_command(extended ? *watcher_keys_.pop() : *first, extended);
        if (!command) continue;
        switch (command->action) {
            case WatchAction::pause_or_play:
                step_end_.reset();
                paused_ = !paused_;
                break;
            case WatchAction::next_frame:
                step_end_ = now_ + frame_length;
                paused_ = false;
                break;
            case WatchAction::seek_by:
                seek(now_ + command->by);
                break;
            case WatchAction::to_start:
                seek(GameTime{});
                break;
            case WatchAction::to_end:
                seek(settings_.length);
                break;
            case WatchAction::slower:
                speed_ = speed_.slower();
                break;
            case WatchAction::faster:
                speed_ = speed_.faster();
                break;
            case WatchAction::normal_speed:
                speed_ = Speed{};
                break;
            case WatchAction::take_over:
                return take_over();
            case WatchAction::stop:
                finish({at_end ? EndReason::waiting_for_key : EndReason::stopped_watching, stopped_status,
                        now_});
        }
        pace_.restart();
        if (!at_end) device_.sound(paused_ ? 0 : tone_hz_);
    }
}

// Forward, the run goes on at full speed to the moment; back, the game starts again from
// power-on (the session's next run), since its past is not kept.
void Run::seek(GameTime to) {
    to = std::clamp(to, GameTime{}, std::max(settings_.length, now_));
    if (to == now_) return;
    if (to > now_) {
        settings_.fast_until = to;
        phase_ = Phase::fast;
        return;
    }
    seek_target_ = to;
    device_.end({EndReason::seek, 0, now_});
}

void Run::take_over() {
    record_replayed_keys();
    live_.emplace(record_ ? record_->key_log() : nullptr, now_);
    phase_ = Phase::live;
    while (watcher_keys_.pop()) {
    }
    step_end_.reset();
    paused_ = false;
    pace_.restart();
    device_.watching(std::nullopt);
    device_.sound(tone_hz_);
}

void Run::tell_watcher() {
    if (settings_.watched)
        device_.watching(WatchState{now_, std::max(settings_.length, now_), speed_, paused_});
}

void Run::record_replayed_keys() {
    KeyLog* log = record_ ? record_->key_log() : nullptr;
    if (!log || replayed_keys_recorded_) return;
    replayed_keys_recorded_ = true;
    const std::span<const ScriptedKey> typed = replay_keyboard_.typed();
    for (std::size_t first = 0; first < typed.size();) {
        std::size_t last = first;
        while (last < typed.size() && typed[last].at_ms == typed[first].at_ms) ++last;
        log->typed(typed[first].at_ms, typed.subspan(first, last - first));
        first = last;
    }
}

void Run::record_end(const RunEnd& end) {
    if (!live_) record_replayed_keys();
    if (record_) record_->finish(end);
}

RunEnd Run::stop_here(EndReason reason) {
    const RunEnd end{reason, status_of_stop(reason), now()};
    record_end(end);
    return end;
}

void Run::finish(const RunEnd& end) {
    record_end(end);
    device_.end(end);
    // Device::end does not return; a device that broke that promise must not let the game run on.
    std::abort();
}

}  // namespace platform
