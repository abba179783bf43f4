/*
 * Turns the run's waits and speaker changes into one encoded file. Waits go to frames_, which
 * hands its frames back through frame() to the encoder; tones go to sound_, whose samples reach
 * the same encoder. The caller reports both as the game's clock advances and ends with finish().
 */
#include "sim/video_recording.h"

#include <unistd.h>

#include "sim/cpu_limit.h"
#include "sim/error.h"

namespace sim {

namespace {

// Processor time each second of video earns the run (--cpu-limit): the slowest format on two
// cores takes under a second of it.
constexpr std::int64_t cpu_seconds_per_video_second = 10;

// A span from 2000 to 5000 ms gives 3,000,000 microseconds; one from 2000 ms with no end, in a run
// until 10000 ms, gives 8,000,000. With neither end known, the progress line shows no total and no
// time left.
std::optional<std::int64_t> expected_length_us(const Options& options) {
    const std::int64_t from_ms = options.video_span ? options.video_span->from_ms : 0;
    if (options.video_span && options.video_span->to_ms) return (*options.video_span->to_ms - from_ms) * 1000;
    if (options.until_ms && *options.until_ms > from_ms) return (*options.until_ms - from_ms) * 1000;
    return std::nullopt;
}

// Matroska's bytes would fill a terminal with noise, and reach no player.
const std::string& checked_path(const Options& options) {
    if (*options.video_path == "-" && isatty(STDOUT_FILENO) == 1)
        throw Error("--video -: standard output is a terminal; pipe it to a player (| mpv -) or name a file");
    return *options.video_path;
}

std::optional<std::int64_t> us_of(std::optional<std::int64_t> ms) {
    if (!ms) return std::nullopt;
    return *ms * 1000;
}

}  // namespace

// Members are built in the header's order, which this relies on: the encoder writes to file_, and
// the file's path is checked before it is opened. The path must already have a known format, since
// the lookup's result is dereferenced unchecked. The callbacks capture `this`, so the object must
// stay where it is.
VideoRecording::VideoRecording(const Options& options)
    : format_(*video_format_of(*options.video_path)),
      file_(checked_path(options), "video"),
      encoder_(open_video_encoder(file_, format_, options.video_scale.value_or(format_.default_scale))),
      frames_((options.video_span ? options.video_span->from_ms : 0) * 1000,
              us_of(options.video_span ? options.video_span->to_ms : std::nullopt),
              1'000'000 / format_.frames_per_second,
              [this](std::int64_t index, const platform::Picture& picture) { frame(index, picture); }),
      progress_(expected_length_us(options)) {
    // Leaving sound_ empty here is what makes the later calls skip the sound.
    if (format_.audio_encoder.empty()) return;
    sound_.emplace((options.video_span ? options.video_span->from_ms : 0) * 1000,
                   us_of(options.video_span ? options.video_span->to_ms : std::nullopt),
                   platform::Synth::default_sample_rate,
                   [this](std::span<const std::int16_t> samples) { encoder_->sound(samples); });
}

void VideoRecording::frame(std::int64_t index, const platform::Picture& picture) {
    const bool changed =
        !last_frame_ || last_frame_->pixels != picture.pixels || last_frame_->palette != picture.palette;
    // The picture is copied only when it differs, so a run of repeated frames costs comparisons
    // alone.
    if (changed) last_frame_ = picture;
    encoder_->frame(index, picture, changed);
    const std::int64_t paid = (index + 1) / format_.frames_per_second;
    // Time is granted once for each whole second of video: at 30 frames a second, index 29 would
    // complete the first and add 10 seconds.
    if (paid > frames_paid_for_) {
        add_cpu_time((paid - frames_paid_for_) * cpu_seconds_per_video_second);
        frames_paid_for_ = paid;
    }
    progress_.at((index + 1) * 1'000'000 / format_.frames_per_second);
}

void VideoRecording::waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown) {
    frames_.waited(from_us, to_us, shown);
    // Every tone from here on changes at the end of this wait or later.
    if (sound_) sound_->until(to_us);
}

void VideoRecording::speaker(std::int64_t at_us, int hz) {
    if (sound_) sound_->tone(at_us, hz);
}

// The frames come first: that call throws for a span outside the run, before anything is
// completed, and yields the count the encoder needs. The sound must end before the encoder
// finishes, and the encoder before the file is complete.
void VideoRecording::finish(std::int64_t end_us, const platform::Picture& last) {
    const std::int64_t count = frames_.finish(end_us, last);
    if (sound_) sound_->end(end_us);
    encoder_->finish(count);
    file_.complete();
}

}  // namespace sim
