// The device of the page's video run: a replay played headless on the game's own clock, which
// moves only while the game waits, as the simulator's does, its waits and tones going to the
// video's frames and sound (platform/hosting/video/video_frames.h, video_sound.h).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/hosting/run/device.h"
#include "platform/hosting/video/video_frames.h"
#include "platform/hosting/video/video_sound.h"

namespace web {

class VideoDevice final : public platform::Device {
public:
    // Leaves the run once the video is whole, with how many frames it has; does not return.
    using Ended = std::function<void(const platform::RunEnd&, std::int64_t frames)>;

    // `frames` and `sound` outlive the device.
    VideoDevice(platform::VideoFrames& frames, platform::VideoSound& sound, Ended ended);

    bool open_display() override { return true; }
    void show(const platform::Picture& picture) override { shown_ = &picture; }
    platform::RealTime now() override { return now_; }
    void sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) override;
    void take_keys(platform::KeyQueue&) override {}
    void sound(int hz) override;
    [[noreturn]] void end(const platform::RunEnd& end) override;

private:
    platform::VideoFrames& frames_;
    platform::VideoSound& sound_;
    Ended ended_;
    platform::RealTime now_{};
    const platform::Picture* shown_ = nullptr;
};

}  // namespace web
