#include "window/sdl_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "window/settings_file.h"

namespace window {

void end_process(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

bool SdlHost::open_display() {
    if (window_.open()) return true;
    display_error_ = window_.error();
    return false;
}

std::int64_t SdlHost::wall_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SdlHost::pump_keys(platform::KeyQueue& queue) {
    window_.handle_events(&queue);
    end_if_closed();
}

void SdlHost::wait_until(std::int64_t until_us, platform::KeyQueue& queue) {
    window_.wait(until_us, &queue, false);
    end_if_closed();
}

void SdlHost::wait_for_key(platform::KeyQueue& queue) {
    window_.wait(Window::forever, &queue, true);
    end_if_closed();
}

void SdlHost::end(int status) {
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
    if (window_.close_requested()) finish(closed_status);
}

}  // namespace window
