// The host in a web page: the picture goes to the page's canvas, keys come from its keyboard
// events, waits hand the thread back to the browser until they are over, and the speaker plays
// through the page's audio once the browser lets it. The run over this device is the one every
// program makes (platform/hosting/run.h), recorded as it goes, so that the page can save a
// replay of it at any time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/hosting/device.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/replay_recording.h"
#include "platform/hosting/run.h"
#include "platform/hosting/speaker_stream.h"
#include "web/canvas_pixels.h"

namespace web {

class WebDevice final : public platform::Device {
public:
    WebDevice();

    bool open_display() override { return true; }
    void show(const platform::Picture& picture) override;
    platform::RealTime now() override;
    void sleep_until(platform::RealTime deadline, platform::KeyQueue& typed, bool until_key) override;
    void take_keys(platform::KeyQueue& typed) override;
    void sound(int hz) override;
    [[noreturn]] void end(const platform::RunEnd& end) override;

    // For the page's display frame: brings the canvas's pixels up to the picture last shown and
    // returns the areas the page is to put on its canvas; none before the first picture.
    std::span<const platform::Area> paint();
    // The canvas's pixels, four bytes R, G, B, A each, row by row.
    const std::uint8_t* canvas_pixels() const { return canvas_.data(); }

    // The page's audio runs at `sample_rate` from now on and asks for samples.
    void start_audio(int sample_rate);
    std::span<const std::int16_t> render_audio(std::size_t count);

private:
    // The page's clock in microseconds since the run began, for the waits and the sound.
    std::int64_t real_us() const;
    // `at` on the page's own clock.
    double page_ms(platform::RealTime at) const;

    double origin_ms_;
    const platform::Picture* shown_ = nullptr;
    CanvasPixels canvas_;
    int tone_hz_ = 0;
    std::optional<platform::SpeakerStream> speaker_;
    std::vector<std::int16_t> audio_;
};

class WebHost {
public:
    WebHost();

    // From the start the game plays `script` at its times in real time, instead of the page's
    // keys; any key typed stops watching and ends the game as EXIT does. Only before run().
    void watch(platform::KeyScript script);

    // The run, made at the first call.
    platform::Run& run();

    WebDevice& device() { return device_; }

private:
    // The replay recorded line by line into the page, which keeps it and can save it any time.
    struct PageRecord final : platform::RunRecord {
        explicit PageRecord(platform::WallTime epoch);
        platform::KeyLog* key_log() override { return &replay; }
        void finish(const platform::RunEnd& end) noexcept override;
        platform::ReplayRecording replay;
    };

    WebDevice device_;
    platform::RunSettings settings_;
    std::vector<platform::ScriptedKey> keys_;
    PageRecord record_;
    std::optional<platform::Run> run_;
};

}  // namespace web
