#include "scripted_host.h"

#include <algorithm>
#include <cstdio>

#include "sdl_host.h"

namespace window {

namespace {
constexpr std::int64_t us_per_second = 1'000'000;
}  // namespace

ScriptedHost::ScriptedHost(sim::HostSettings settings, sim::HostObserver* observer)
    : settings_(std::move(settings)), observer_(observer), keyboard_(settings_.keys) {}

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

void ScriptedHost::pump_keys(platform::KeyQueue& queue) {
    // The script types every key; what the real keyboard types is not part of the run.
    window_.handle_events(nullptr);
    if (window_.close_requested()) end_process(closed_status);
    keyboard_.type_due(clock_.now_us(), queue);
}

void ScriptedHost::wait_in_window(std::int64_t until_us, platform::KeyQueue& queue) {
    const std::int64_t limit_us = settings_.limit_us();
    const std::int64_t from_us = clock_.now_us();
    window_.wait(std::min(until_us, limit_us), nullptr, false);
    if (window_.close_requested()) end_process(closed_status);
    if (observer_ && shown_) observer_->waited(from_us, clock_.now_us(), *shown_);
    if (until_us > limit_us) end_run(sim::EndReason::time_limit);
    keyboard_.type_due(clock_.now_us(), queue);
}

void ScriptedHost::wait_until(std::int64_t until_us, platform::KeyQueue& queue) {
    wait_in_window(until_us, queue);
}

void ScriptedHost::wait_for_key(platform::KeyQueue& queue) {
    keyboard_.type_due(clock_.now_us(), queue);
    if (!queue.empty()) return;
    const auto next_key_us = keyboard_.next_key_us();
    if (!next_key_us) end_run(sim::EndReason::waiting_for_key);
    wait_in_window(*next_key_us, queue);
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
