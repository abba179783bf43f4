// The host in a web page: the picture goes to the page's canvas, keys come from its keyboard
// events, waits hand the thread back to the browser until they are over, and the speaker plays
// through the page's audio once the browser lets it.
//
// The game's clock is the simulator's (platform/hosting/live_run.h) and the run is recorded as it goes,
// line by line into the page, which keeps it and can save it at any time; the waits take real
// time all the same.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/hosting/key_script.h"
#include "platform/hosting/live_run.h"
#include "platform/hosting/real_pace.h"
#include "platform/hosting/replay_recording.h"
#include "platform/hosting/script_player.h"
#include "platform/hosting/speaker_stream.h"
#include "web/canvas_pixels.h"

namespace web {

class WebHost final : public platform::Host, private platform::ScriptClock {
public:
    WebHost();

    bool open_display() override { return true; }
    void show(const platform::Picture& picture) override;
    std::int64_t now_us() override { return player_ ? watched_us_ : run_.now_us(); }
    std::int64_t wall_seconds() override;
    void pump_keys(platform::KeyQueue& queue) override;
    void wait_until(std::int64_t until_us, platform::KeyQueue& queue) override;
    void wait_for_key(platform::KeyQueue& queue) override;
    void speaker(int hz) override;
    [[noreturn]] void end(int status) override;

    // For the page's display frame: brings the canvas's pixels up to the picture last shown and
    // returns the areas the page is to put on its canvas; none before the first picture.
    std::span<const platform::Area> paint();
    // The canvas's pixels, four bytes R, G, B, A each, row by row.
    const std::uint8_t* canvas_pixels() const { return canvas_.data(); }

    // The page's audio runs at `sample_rate` from now on and asks for samples.
    void start_audio(int sample_rate);
    std::span<const std::int16_t> render_audio(std::size_t count);

    // From the start the game plays `script` at its times in real time, instead of the page's
    // keys; any key typed stops watching and ends the game as EXIT does.
    void watch(platform::KeyScript script);

private:
    // The page's clock, for the sound, which plays in real time.
    std::int64_t real_us() const;
    // When a wait from `from_us` until `until_us` on the game's clock ends, on the page's clock.
    double real_deadline_ms(std::int64_t from_us, std::int64_t until_us);
    // Moves the keys the page has into the run's arrivals.
    void take_keys();
    // While watching: waits in real time, a little at a time so that a key typed stops it soon.
    void pass_until(std::int64_t until_us) override;
    void stop_watching_if_typed();

    double origin_ms_;
    std::int64_t epoch_seconds_;
    platform::ReplayRecording replay_;
    platform::LiveRun run_{&replay_};
    std::optional<platform::ScriptPlayer> player_;
    std::int64_t watched_us_ = 0;
    platform::RealPace pace_;
    const platform::Picture* shown_ = nullptr;
    CanvasPixels canvas_;
    int tone_hz_ = 0;
    std::optional<platform::SpeakerStream> speaker_;
    std::vector<std::int16_t> audio_;
};

}  // namespace web
