#include "platform/hosting/run.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

Run::Run(Device& device, RunSettings settings, RunRecord* record)
    : device_(device),
      settings_(std::move(settings)),
      record_(record),
      replay_keys_(settings_.replay ? std::move(*settings_.replay) : std::vector<ScriptedKey>{}) {
    if (!settings_.replay) live_.emplace(record_ ? record_->key_log() : nullptr);
}

TraceTime Run::trace_time() {
    return settings_.trace_real_time ? on_trace_clock(device_.now()) : on_trace_clock(now());
}

// Closing and stopping take effect at the next wait, which is never far: the run then ends
// where a replay of it stopped at the same time ends too.
void Run::pump_keys(KeyQueue& queue) {
    device_.take_keys(typed());
    if (live_)
        live_->look(queue);
    else
        replay_keyboard_.type_due(now_.time_since_epoch().count(), queue);
}

void Run::wait_until(GameTime until, KeyQueue& queue) {
    const GameTime to = live_ ? until : std::min(until, settings_.limit);
    device_.sleep_until(pace_.deadline(now(), to, device_.now()), typed(), !live_ && settings_.watched);
    stop_if_asked();
    if (live_) return live_->waited_until(to, queue);
    now_ = std::max(now_, to);
    if (until > settings_.limit) finish({EndReason::time_limit, stopped_status, now_});
    pump_keys(queue);
}

void Run::wait_for_key(KeyQueue& queue) {
    pump_keys(queue);
    if (!queue.empty()) return;
    if (!live_) {
        const auto next_key_us = replay_keyboard_.next_key_us();
        if (!next_key_us) keys_ran_out();
        return wait_until(GameTime{microseconds{*next_key_us}}, queue);
    }
    const RealTime begun = device_.now();
    // Keys that came too late for the last look need no wait, only the clock's next move.
    if (typed().empty()) device_.sleep_until(Device::no_deadline, typed(), true);
    stop_if_asked();
    live_->waited_for_key(device_.now() - begun, queue);
}

void Run::stop_if_asked() {
    if (const auto reason = device_.stop_asked()) finish({*reason, status_of_stop(*reason), now()});
    if (!live_ && settings_.watched && !watcher_keys_.empty())
        finish({EndReason::stopped_watching, stopped_status, now()});
}

void Run::keys_ran_out() {
    const RunEnd end{EndReason::waiting_for_key, stopped_status, now()};
    if (record_) record_->finish(end);
    if (settings_.watched) device_.sleep_until(Device::no_deadline, watcher_keys_, true);
    end_on_device(end);
}

void Run::finish(const RunEnd& end) {
    if (record_) record_->finish(end);
    end_on_device(end);
}

void Run::end_on_device(const RunEnd& end) {
    device_.end(end);
    // Device::end does not return; a device that broke that promise must not let the game run on.
    std::abort();
}

}  // namespace platform
