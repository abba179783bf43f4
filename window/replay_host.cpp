/*
 * Plays a recorded key script to the game through the Host interface. player_ hands the script's
 * keys to the game's queue and lets time pass through pass_until, the one place where the game's
 * clock now_us_ moves, while clock_ measures real time. The watcher's keys go to a queue of their
 * own and never reach the game. Each way of ending finishes the outputs before the process ends.
 */
#include "window/replay_host.h"

#include <cstdio>
#include <utility>

#include "platform/hosting/run_limits.h"
#include "window/sdl_host.h"
#include "window/stop_signals.h"

namespace window {

namespace {
constexpr std::int64_t us_per_ms = 1000;
constexpr std::int64_t us_per_second = 1'000'000;
}  // namespace

// The replay's own start time wins over the one passed in. Only replay.keys is moved from, so the
// time can still be read. clock_ is declared before window_, which is constructed with it.
ReplayHost::ReplayHost(const Settings& settings, platform::KeyScript replay, RunOutputs& outputs,
                       std::int64_t epoch_seconds, bool trace_real_time)
    : window_(clock_, "quorbinex", settings),
      outputs_(outputs),
      epoch_seconds_(replay.epoch_seconds.value_or(epoch_seconds)),
      trace_real_time_(trace_real_time),
      player_(std::move(replay.keys), platform::longest_run_ms * us_per_ms, *this) {}

bool ReplayHost::open_display() {
    if (window_.open()) return true;
    display_error_ = window_.error();
    return false;
}

// Counted on the game's clock in whole seconds: at 2,500,000 us it reads the start time plus 2.
std::int64_t ReplayHost::wall_seconds() { return epoch_seconds_ + now_us_ / us_per_second; }

// As in the live host, a stop takes effect at the next wait.
void ReplayHost::pump_keys(platform::KeyQueue& queue) {
    window_.handle_events(&watcher_keys_);
    player_.pump_keys(queue);
}

void ReplayHost::wait_for_key(platform::KeyQueue& queue) {
    try {
        player_.wait_for_key(queue);
    } catch (const platform::RunEnd&) {
        // The replay is over; the game would wait for the player now.
        outputs_.finish("the replay's keys ran out " + at_ms(now_us_));
        // The outputs are already finished here, so they are complete however long the last
        // picture stays.
        window_.wait(EventLoop::forever, &watcher_keys_, true);
        end_process(closed_status);
    }
}

void ReplayHost::pass_until(std::int64_t until_us) {
    window_.wait(pace_.deadline_us(now_us_, until_us, clock_.now_us()), &watcher_keys_, true);
    // Checked before the clock moves: a stop during a wait from 1,000,000 to 1,500,000 us is
    // reported at 1,000,000.
    stop_if_asked();
    now_us_ = until_us;
}

void ReplayHost::end(int status) {
    outputs_.finish("exit " + std::to_string(status) + " " + at_ms(now_us_));
    // Flushed first, so that the game's output comes out ahead of the error message.
    std::fflush(stdout);
    if (!display_error_.empty())
        std::fprintf(stderr, "quorbinex: cannot open a window: %s\n", display_error_.c_str());
    end_process(status);
}

void ReplayHost::stop_if_asked() {
    if (window_.close_requested()) stop(stop_requested() ? "stopped by a signal" : "window closed");
    if (!watcher_keys_.empty()) stop("stopped watching");
}

void ReplayHost::stop(std::string_view how) {
    outputs_.finish(std::string(how) + " " + at_ms(now_us_));
    end_process(closed_status);
}

}  // namespace window
