// The host in a web page: the picture goes to the page's canvas, keys come from its keyboard
// events, waits hand the thread back to the browser until they are over, and the speaker plays
// through the page's audio once the browser lets it. The runs over this device are the ones
// every program makes (platform/hosting/run/session.h), recorded as they go, so that the page can
// save a replay at any time and keep the game for resuming.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/replay/replay_recording.h"
#include "platform/hosting/run/device.h"
#include "platform/hosting/run/run.h"
#include "platform/hosting/run/session.h"
#include "platform/hosting/sound/speaker_stream.h"
#include "platform/trace.h"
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
    bool away() override;
    void wait_while_away(platform::KeyQueue& typed) override;
    void keep_answering(platform::KeyQueue& typed) override;
    void watching(const std::optional<platform::WatchState>& state) override;
    void resuming(const std::optional<platform::GameTime>& at) override;
    std::optional<platform::GameTime> seek_asked() override;
    // Leaves the game's stack for the page, which asks WebHost what follows.
    [[noreturn]] void end(const platform::RunEnd& end) override;

    // How the last run ended, once it has.
    const platform::RunEnd& last_end() const { return last_end_; }
    // A run begins on a fresh machine: the picture of the last one is gone, the canvas keeps
    // its pixels until the new one shows.
    void run_begins();

    // For the page's display frame: brings the canvas's pixels up to the picture last shown and
    // returns the areas the page is to put on its canvas; none before the first picture.
    std::span<const platform::Area> paint();
    // The canvas's pixels, four bytes R, G, B, A each, row by row.
    const std::uint8_t* canvas_pixels() const { return canvas_.data(); }

    // The page's audio runs at `sample_rate` from now on and asks for samples.
    void start_audio(int sample_rate);
    std::span<const std::int16_t> render_audio(std::size_t count);

private:
    // The page's clock in microseconds since the page began, for the waits and the sound.
    std::int64_t real_us() const;
    // `at` on the page's own clock.
    double page_ms(platform::RealTime at) const;

    double origin_ms_;
    const platform::Picture* shown_ = nullptr;
    CanvasPixels canvas_;
    int tone_hz_ = 0;
    std::optional<platform::SpeakerStream> speaker_;
    std::vector<std::int16_t> audio_;
    platform::RunEnd last_end_{};
    // What the page was last told of the watched replay, and when.
    std::optional<platform::WatchState> told_;
    double told_at_ms_ = 0;
};

class WebHost {
public:
    // The session's runs are traced to `tracer` (may be null); set before a session starts.
    void trace_to(platform::Tracer* tracer) { tracer_ = tracer; }

    // The session to come, one of three: a live game; `script` watched from its start; or
    // `script`, a game kept by the page, gone through at full speed to where it got, standing
    // still there until the player's first key.
    void play_live();
    void watch(platform::KeyScript script);
    void resume(platform::KeyScript script);

    // The session whose runs the page starts, once one of the above made it.
    platform::Session& session() { return *session_; }

    // After a run left: true when another follows (a seek); false when the game is over, which
    // the page has then been told.
    bool after_run();

    WebDevice& device() { return device_; }

private:
    // The replay recorded line by line into the page, which keeps it and can save it any time;
    // it starts again with each run.
    struct PageRecord final : platform::RunRecord {
        explicit PageRecord(platform::WallTime epoch);
        platform::KeyLog* key_log() override { return &*replay; }
        void finish(const platform::RunEnd& end) noexcept override;
        void restarted() override;
        platform::WallTime epoch;
        std::optional<platform::ReplayRecording> replay;
    };

    void start(std::vector<platform::ScriptedKey> replay, const platform::RunSettings& first);

    WebDevice device_;
    platform::Tracer* tracer_ = nullptr;
    std::optional<PageRecord> record_;
    std::optional<platform::Session> session_;
};

// The first line of every replay the page records, up to its date: what a kept game to resume
// must begin with.
std::string page_replay_opening();

// A moment of the game's clock in whole seconds, as a person reads it: "3:12".
std::string seconds_told(platform::GameTime at);

}  // namespace web
