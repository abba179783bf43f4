/*
 * Runs the game in a real window while a key script does the typing. Key handling, waits and the
 * ordinary end of the run go through player_, which is given this object as its clock, so that the
 * time it waits for passes in the window. An observer, when there is one, hears of waits and
 * speaker changes at their times on the real clock. Closing the window ends the process directly,
 * without going through player_.
 */
#include "window/scripted_host.h"

#include <cstdio>

#include "window/sdl_host.h"

namespace window {

namespace {
constexpr std::int64_t us_per_second = 1'000'000;
}  // namespace

ScriptedHost::ScriptedHost(sim::HostSettings settings, sim::HostObserver* observer)
    : settings_(std::move(settings)),
      observer_(observer),
      player_(std::move(settings_.keys), settings_.limit_us(), *this) {}

bool ScriptedHost::open_display() {
    if (!settings_.has_display) return false;
    if (window_.open()) return true;
    std::fprintf(stderr, "quorbinex-sim: cannot open a window: %s\n", window_.error().c_str());
    return false;
}

void ScriptedHost::show(const platform::Picture& picture) {
    // Only the address is kept, so the picture must outlive its time on show.
    shown_ = &picture;
    window_.show(picture);
}

std::int64_t ScriptedHost::wall_seconds() {
    // Whole seconds only: a clock at 2'500'000 adds 2.
    return settings_.epoch_seconds + clock_.now_us() / us_per_second;
}

void ScriptedHost::pump_keys(platform::KeyQueue& queue) {
    // The script types every key; what the real keyboard types is not part of the run.
    window_.handle_events(nullptr);
    if (window_.close_requested()) end_process(closed_status);
    player_.pump_keys(queue);
}

void ScriptedHost::pass_until(std::int64_t until_us) {
    const std::int64_t from_us = clock_.now_us();
    window_.wait(until_us, nullptr, false);
    // Tested before the observer is told, so a wait during which the window was closed is not
    // reported.
    if (window_.close_requested()) end_process(closed_status);
    if (observer_ && shown_) observer_->waited(from_us, clock_.now_us(), *shown_);
}

void ScriptedHost::speaker(int hz) {
    const std::int64_t now = clock_.now_us();
    window_.speaker(now, hz);
    if (observer_) observer_->speaker(now, hz);
}

std::unique_ptr<platform::Host> make_scripted_host(sim::HostSettings settings, sim::HostObserver* observer) {
    return std::make_unique<ScriptedHost>(std::move(settings), observer);
}

}  // namespace window
