#include "headless_host.h"

#include <algorithm>

namespace sim {

namespace {
constexpr std::int64_t us_per_ms = 1000;
constexpr std::int64_t us_per_second = 1'000'000;
}  // namespace

std::int64_t HostSettings::limit_us() const {
    return std::clamp<std::int64_t>(until_ms, 0, longest_run_ms) * us_per_ms;
}

HeadlessHost::HeadlessHost(HostSettings settings, HostObserver* observer)
    : settings_(std::move(settings)), observer_(observer), keyboard_(settings_.keys) {}

std::int64_t HeadlessHost::wall_seconds() { return settings_.epoch_seconds + clock_us_ / us_per_second; }

void HeadlessHost::pump_keys(platform::KeyQueue& queue) { keyboard_.type_due(clock_us_, queue); }

void HeadlessHost::wait_until(std::int64_t until_us, platform::KeyQueue& queue) {
    advance_to(until_us);
    pump_keys(queue);
}

void HeadlessHost::wait_for_key(platform::KeyQueue& queue) {
    pump_keys(queue);
    if (!queue.empty()) return;
    const auto next_key_us = keyboard_.next_key_us();
    if (!next_key_us) end_run(EndReason::waiting_for_key);
    advance_to(*next_key_us);
    pump_keys(queue);
}

void HeadlessHost::speaker(int hz) {
    if (observer_) observer_->speaker(clock_us_, hz);
}

void HeadlessHost::end(int status) { end_run(EndReason::exit, status); }

void HeadlessHost::advance_to(std::int64_t until_us) {
    const std::int64_t limit_us = settings_.limit_us();
    const std::int64_t stop_us = std::min(until_us, limit_us);
    if (stop_us > clock_us_) {
        if (observer_ && shown_) observer_->waited(clock_us_, stop_us, *shown_);
        clock_us_ = stop_us;
    }
    if (until_us > limit_us) end_run(EndReason::time_limit);
}

void HeadlessHost::end_run(EndReason reason, int status) { throw RunEnd{reason, status, clock_us_}; }

std::unique_ptr<platform::Host> make_headless_host(HostSettings settings, HostObserver* observer) {
    return std::make_unique<HeadlessHost>(std::move(settings), observer);
}

}  // namespace sim
