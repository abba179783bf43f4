#include "window/sdl_host.h"

#include <cstdio>
#include <cstdlib>

#include "window/settings_file.h"
#include "window/stop_signals.h"

namespace window {

namespace {
constexpr std::int64_t us_per_second = 1'000'000;
}

std::string at_ms(std::int64_t us) { return "at " + std::to_string(us / 1000) + " ms"; }

void end_process(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

SdlHost::SdlHost(const Settings& settings, const Settings& saved, std::optional<std::string> settings_path,
                 RunOutputs& outputs, std::int64_t epoch_seconds, bool trace_real_time)
    : window_(clock_, "quorbinex", settings),
      saved_(saved),
      settings_path_(std::move(settings_path)),
      outputs_(outputs),
      run_(outputs.key_log()),
      epoch_seconds_(epoch_seconds),
      trace_real_time_(trace_real_time) {}

bool SdlHost::open_display() {
    if (window_.open()) return true;
    display_error_ = window_.error();
    return false;
}

std::int64_t SdlHost::wall_seconds() { return epoch_seconds_ + run_.now_us() / us_per_second; }

// Closing and stopping take effect at the next wait, which is never far: the run then ends
// where a replay of it stopped at the same time ends too.
void SdlHost::pump_keys(platform::KeyQueue& queue) {
    window_.handle_events(&run_.arrivals());
    run_.look(queue);
}

void SdlHost::wait_until(std::int64_t until_us, platform::KeyQueue& queue) {
    window_.wait(pace_.deadline_us(run_.now_us(), until_us, clock_.now_us()), &run_.arrivals(), false);
    end_if_closed();
    run_.waited_until(until_us, queue);
}

void SdlHost::wait_for_key(platform::KeyQueue& queue) {
    pump_keys(queue);
    if (!queue.empty()) return;
    const std::int64_t begun = clock_.now_us();
    // Keys that came too late for the last look need no wait, only the clock's next move.
    if (run_.arrivals().empty()) window_.wait(EventLoop::forever, &run_.arrivals(), true);
    end_if_closed();
    run_.waited_for_key(clock_.now_us() - begun, queue);
}

void SdlHost::end(int status) {
    outputs_.finish("exit " + std::to_string(status) + " " + at_ms(run_.now_us()));
    // The platform has printed its own message about graphics by now; SDL's reason follows it.
    std::fflush(stdout);
    if (!display_error_.empty())
        std::fprintf(stderr, "quorbinex: cannot open a window: %s\n", display_error_.c_str());
    finish(status);
}

void SdlHost::finish(int status) {
    if (window_.is_open()) remember_settings(settings_path_, saved_, window_.current_settings());
    end_process(status);
}

void SdlHost::end_if_closed() {
    if (!window_.close_requested()) return;
    outputs_.finish((stop_requested() ? "stopped by a signal " : "window closed ") + at_ms(run_.now_us()));
    finish(closed_status);
}

}  // namespace window
