/*
 * Plays a program's runs one after another on one device. In play(), a run's end arrives as a
 * thrown RunEnd; goes_on_after() then either carries a seek's target, speed and pause into the
 * settings of the next run, or lets the end out as the result. Those settings outlive each run, so
 * the replay's keys and the epoch stay the same throughout.
 */
#include "platform/hosting/run/session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/machine.h"

namespace platform {

WallTime run_epoch(const std::optional<KeyScript>& replay, WallTime otherwise) {
    if (replay && replay->epoch_seconds) return WallTime{std::chrono::seconds{*replay->epoch_seconds}};
    return otherwise;
}

WallTime wall_clock_now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

GameTime replay_length(const KeyScript& replay) {
    const std::int64_t last_key_ms = replay.keys.empty() ? 0 : replay.keys.back().at_ms;
    return at_ms(std::max(replay.end_ms, last_key_ms));
}

Session::Session(Device& device, std::vector<ScriptedKey> replay, RunSettings first, RunRecord* record,
                 Tracer* tracer)
    : device_(device), replay_(std::move(replay)), next_(first), record_(record), tracer_(tracer) {
    // The span must view the member, since the parameter has been moved from.
    next_.replay = replay_;
}

void Session::run(const GameEntry& game) {
    // This destroys the run before it, so goes_on_after() must have read the seek's target by now.
    run_.emplace(device_, next_, record_);
    attach(*run_, tracer_);
    game();
    // The game ends only through EXIT; a return ends as returning from a C main would.
    run_->end(0);
    std::abort();  // unreachable: a run's end never returns
}

bool Session::goes_on_after(const RunEnd& end) {
    if (end.reason != EndReason::seek || !run_) return false;
    next_.fast_until = run_->seek_target();
    next_.speed = run_->speed();
    next_.paused = run_->paused();
    if (record_) record_->restarted();
    return true;
}

RunEnd Session::stop_here(EndReason reason) {
    // With no run started there is no clock to read: the end stands at zero.
    if (!run_) return {reason, status_of_stop(reason), GameTime{}};
    return run_->stop_here(reason);
}

RunEnd play(Session& session, const GameEntry& game) {
    for (;;) {
        try {
            session.run(game);
        } catch (const RunEnd& end) {
            if (!session.goes_on_after(end)) return end;
        }
    }
}

}  // namespace platform
