#include "sim/headless_host.h"

#include <algorithm>

namespace sim {

namespace {
constexpr std::int64_t us_per_ms = 1000;
constexpr std::int64_t us_per_second = 1'000'000;
}  // namespace

std::int64_t HostSettings::limit_us() const {
    return std::clamp<std::int64_t>(until_ms, 0, platform::longest_run_ms) * us_per_ms;
}

HeadlessHost::HeadlessHost(HostSettings settings, HostObserver* observer)
    : settings_(std::move(settings)),
      observer_(observer),
      player_(std::move(settings_.keys), settings_.limit_us(), *this) {}

std::int64_t HeadlessHost::wall_seconds() { return settings_.epoch_seconds + clock_us_ / us_per_second; }

void HeadlessHost::speaker(int hz) {
    if (observer_) observer_->speaker(clock_us_, hz);
}

void HeadlessHost::pass_until(std::int64_t until_us) {
    if (until_us <= clock_us_) return;
    if (observer_ && shown_) observer_->waited(clock_us_, until_us, *shown_);
    clock_us_ = until_us;
}

std::unique_ptr<platform::Host> make_headless_host(HostSettings settings, HostObserver* observer) {
    return std::make_unique<HeadlessHost>(std::move(settings), observer);
}

}  // namespace sim
