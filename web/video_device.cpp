#include "web/video_device.h"

#include <cstdlib>
#include <utility>

#include "platform/machine.h"

namespace web {

namespace {

std::int64_t us_of(platform::RealTime at) { return at.time_since_epoch().count(); }

}  // namespace

VideoDevice::VideoDevice(platform::VideoFrames& frames, platform::VideoSound& sound, Ended ended)
    : frames_(frames), sound_(sound), ended_(std::move(ended)) {}

// Nobody watches, so no key ends a sleep, and the run never sleeps without a deadline.
void VideoDevice::sleep_until(platform::RealTime deadline, platform::KeyQueue&, bool) {
    if (deadline <= now_) return;
    if (shown_) {
        frames_.waited(us_of(now_), us_of(deadline), *shown_);
        // Every tone from here on changes at the end of this wait or later.
        sound_.until(us_of(deadline));
    }
    now_ = deadline;
}

void VideoDevice::sound(int hz) { sound_.tone(us_of(now_), hz); }

void VideoDevice::end(const platform::RunEnd& end) {
    const std::int64_t end_us = end.at.time_since_epoch().count();
    const std::int64_t count = frames_.finish(end_us, platform::machine().picture);
    sound_.end(end_us);
    ended_(end, count);
    std::abort();  // ended_ leaves the run
}

}  // namespace web
