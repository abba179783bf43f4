#include "scripted_host.h"

#include <algorithm>
#include <cstdio>

#include "sdl_host.h"

namespace window {

namespace {
constexpr std::int64_t us_per_ms = 1000;
constexpr std::int64_t us_per_second = 1'000'000;
}  // namespace

ScriptedHost::ScriptedHost(sim::HostSettings settings, sim::HostObserver* observer)
    : settings_(std::move(settings)), observer_(observer), next_key_(settings_.keys.cbegin()) {
    settings_.until_ms = std::clamp<std::int64_t>(settings_.until_ms, 0, sim::longest_run_ms);
}

bool ScriptedHost::open_display() {
    if (!settings_.has_display) return false;
    if (window_.open()) return true;
    std::fprintf(stderr, "quorbinex-sim: cannot open a window: %s\n", window_.error().c_str());
    return false;
}

void ScriptedHost::show(const platform::Picture& picture) {
    shown_ = &picture;
    window_.show(picture);
}

std::int64_t ScriptedHost::wall_seconds() {
    return settings_.epoch_seconds + clock_.now_us() / us_per_second;
}

void ScriptedHost::type_due_keys(platform::KeyQueue& queue) {
    const std::int64_t now = clock_.now_us();
    for (; next_key_ != settings_.keys.cend() && next_key_->at_ms * us_per_ms <= now; ++next_key_) {
        for (std::int64_t press = 0; press < next_key_->presses; ++press) {
            const bool kept =
                next_key_->extended ? queue.push_extended(next_key_->code) : queue.push(next_key_->code);
            if (!kept) break;
        }
    }
}

void ScriptedHost::pump_keys(platform::KeyQueue& queue) {
    // The script types every key; what the real keyboard types is not part of the run.
    window_.handle_events(nullptr);
    if (window_.close_requested()) end_process(closed_status);
    type_due_keys(queue);
}

void ScriptedHost::wait_in_window(std::int64_t until_us, platform::KeyQueue& queue) {
    const std::int64_t limit_us = settings_.until_ms * us_per_ms;
    const std::int64_t from_us = clock_.now_us();
    window_.wait(std::min(until_us, limit_us), nullptr, false);
    if (window_.close_requested()) end_process(closed_status);
    if (observer_ && shown_) observer_->waited(from_us, clock_.now_us(), *shown_);
    if (until_us > limit_us) end_run(sim::EndReason::time_limit);
    type_due_keys(queue);
}

void ScriptedHost::wait_until(std::int64_t until_us, platform::KeyQueue& queue) {
    wait_in_window(until_us, queue);
}

void ScriptedHost::wait_for_key(platform::KeyQueue& queue) {
    type_due_keys(queue);
    if (!queue.empty()) return;
    if (next_key_ == settings_.keys.cend()) end_run(sim::EndReason::waiting_for_key);
    wait_in_window(next_key_->at_ms * us_per_ms, queue);
}

void ScriptedHost::speaker(int hz) {
    const std::int64_t now = clock_.now_us();
    window_.speaker(now, hz);
    if (observer_) observer_->speaker(now, hz);
}

void ScriptedHost::end(int status) { end_run(sim::EndReason::exit, status); }

void ScriptedHost::end_run(sim::EndReason reason, int status) {
    throw sim::RunEnd{reason, status, clock_.now_us()};
}

std::unique_ptr<platform::Host> make_scripted_host(sim::HostSettings settings, sim::HostObserver* observer) {
    return std::make_unique<ScriptedHost>(std::move(settings), observer);
}

}  // namespace window
