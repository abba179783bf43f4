// The run as a video (--video): the frames and the sound of a span of the game's clock, fed
// as the shots and the WAV are, and written whole or not at all as every output is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/drawing/picture.h"
#include "platform/hosting/files/output_file.h"
#include "platform/hosting/video/video_sound.h"
#include "sim/options.h"
#include "sim/video_encoder.h"
#include "sim/video_frames.h"
#include "sim/video_progress.h"

namespace sim {

class VideoRecording {
public:
    // Opens the file and the encoder now, so that a video that cannot be written stops the run
    // before it starts. `options` has a video_path.
    explicit VideoRecording(const Options& options);

    void waited(std::int64_t from_us, std::int64_t to_us, const platform::Picture& shown);
    void speaker(std::int64_t at_us, int hz);
    // The run ended at `end_us` showing `last`: the file is complete, not yet in place.
    void finish(std::int64_t end_us, const platform::Picture& last);
    // The file, for the run to put in place with its other files, all together.
    platform::OutputFile& file() { return file_; }

private:
    void frame(std::int64_t index, const platform::Picture& picture);

    const VideoFormat& format_;
    platform::OutputFile file_;
    std::unique_ptr<VideoEncoder> encoder_;
    VideoFrames frames_;
    // None for a format of the picture alone.
    std::optional<platform::VideoSound> sound_;
    // The picture of the last frame, to tell a frame that repeats it.
    std::optional<platform::Picture> last_frame_;
    std::int64_t frames_paid_for_ = 0;
    VideoProgress progress_;
};

}  // namespace sim
