// The page's video: a second instance of the game, in a worker of its own (video_worker.js),
// that plays a replay headless as the simulator does and hands the worker each frame of the
// video and its sound as they come; the worker encodes them. The run leaves, at its end, by an
// exception of the worker's, as the page's runs do (main.cpp); the worker is then done with it.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "game/game.h"
#include "platform/hosting/replay/key_script.h"
#include "platform/hosting/run/run_limits.h"
#include "platform/hosting/run/session.h"
#include "platform/hosting/video/video_frames.h"
#include "platform/hosting/video/video_sound.h"
#include "web/video_device.h"
#include "web/video_picture.h"

namespace {

// Whether the worker wants the run to wait until its encoder has room for more frames.
EM_JS(int, js_frame, (double index, const std::uint8_t* planes, int changed),
      { return Module.video.frame(index, planes, changed) ? 1 : 0; });
EM_ASYNC_JS(void, js_room, (), { await Module.video.room(); });
EM_JS(void, js_sound, (const std::int16_t* samples, int count), { Module.video.sound(samples, count); });
EM_JS(void, js_refused, (const char* why, int size),
      { Module.video.refused(new TextDecoder().decode(Module.HEAPU8.subarray(why, why + size))); });
EM_JS(void, js_length, (double ms), { Module.video.length(ms); });
EM_JS(void, js_leave, (double frames, double end_ms), {
    Module.video.ended(frames, end_ms);
    throw Module.video.left;
});

std::string replay_text;

void play_game() {
    game::reset_state();
    game::main();
}

void frame(std::int64_t index, const platform::Picture& picture) {
    static web::VideoPicture planes;
    const bool changed = planes.update(picture);
    if (js_frame(static_cast<double>(index), planes.planes(), changed ? 1 : 0)) js_room();
}

void sound(std::span<const std::int16_t> samples) {
    js_sound(samples.data(), static_cast<int>(samples.size()));
}

[[noreturn]] void ended(const platform::RunEnd& end, std::int64_t frames) {
    js_leave(static_cast<double>(frames), static_cast<double>(platform::whole_ms(end.at)));
    __builtin_unreachable();
}

}  // namespace

extern "C" {

// The size of the video's frames.
EMSCRIPTEN_KEEPALIVE int video_width() { return web::VideoPicture::width; }
EMSCRIPTEN_KEEPALIVE int video_height() { return web::VideoPicture::height; }

// Where the worker puts the replay's `size` bytes before video_run.
EMSCRIPTEN_KEEPALIVE char* video_replay(double size) {
    replay_text.assign(static_cast<std::size_t>(size), '\0');
    return replay_text.data();
}

// The replay's run, to the moment its keys end (as quorbinex-sim --until that moment), each
// pixel 2 by 2 and the sound at `sample_rate`; leaves by the worker's exception when the video
// is whole, or returns after saying why the replay cannot be played.
EMSCRIPTEN_KEEPALIVE void video_run(int sample_rate) {
    platform::CheckedKeyScript checked = platform::check_key_script(replay_text);
    replay_text = std::string();
    if (checked.error) return js_refused(checked.error->data(), static_cast<int>(checked.error->size()));
    platform::RunSettings first;
    first.limit = std::min(platform::replay_length(checked.script), platform::longest_run);
    const std::optional<platform::KeyScript> replay{std::move(checked.script)};
    first.epoch = platform::run_epoch(replay, platform::WallTime{});
    js_length(static_cast<double>(platform::whole_ms(first.limit)));
    static platform::VideoFrames frames(0, std::nullopt, platform::video_frame_period_us, frame);
    static platform::VideoSound speaker(0, std::nullopt, sample_rate, sound);
    static web::VideoDevice device(frames, speaker, ended);
    static platform::Session session(device, replay->keys, first);
    session.run(play_game);
}
}
