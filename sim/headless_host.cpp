/*
 * Runs the game on a clock that is only a number: a sleep sets it to the deadline, once the
 * observer has heard which picture stood meanwhile. A deadline already reached reports nothing, so
 * no stretch has zero length.
 */
#include "sim/headless_host.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {

std::int64_t us_of(platform::RealTime at) { return at.time_since_epoch().count(); }

platform::RunSettings with_keys(platform::RunSettings settings, std::span<const platform::ScriptedKey> keys) {
    settings.replay = keys;
    return settings;
}

}  // namespace

platform::RunSettings run_settings(const HostSettings& settings) {
    platform::RunSettings run;
    run.limit = settings.limit();
    run.epoch = platform::WallTime{std::chrono::seconds{settings.epoch_seconds}};
    return run;
}

platform::GameTime HostSettings::limit() const {
    return platform::at_ms(std::clamp<std::int64_t>(until_ms, 0, platform::longest_run_ms));
}

// Nobody watches, so no key ends a sleep: the run never sleeps without a deadline here.
void HeadlessDevice::sleep_until(platform::RealTime deadline, platform::KeyQueue&, bool) {
    if (deadline <= now_) return;
    if (observer_ && shown_) observer_->waited(us_of(now_), us_of(deadline), *shown_);
    now_ = deadline;
}

void HeadlessDevice::sound(int hz) {
    if (observer_) observer_->speaker(us_of(now_), hz);
}

// The holder is the first base, so device and keys exist before Run is built on them. The replay
// is a span over the holder's keys, hence the move out of the settings first.
HeadlessHost::HeadlessHost(HostSettings settings, HostObserver* observer)
    : detail::HeadlessDeviceHolder{HeadlessDevice(settings.has_display, observer), std::move(settings.keys)},
      platform::Run(device, with_keys(run_settings(settings), keys)) {}

}  // namespace sim
