// What turns a video's frames and sound into a file: FFmpeg's libraries, or in a build
// without them, nothing (a --video refused at its start).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/drawing/picture.h"
#include "platform/hosting/files/output.h"
#include "sim/video_format.h"

namespace sim {

class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;

    // Frame `index` (from 0, each once, in order) shows `picture`; `changed` says whether it
    // differs from the frame before.
    virtual void frame(std::int64_t index, const platform::Picture& picture, bool changed) = 0;
    // The next samples of the span's sound, 44.1 kHz mono.
    virtual void sound(std::span<const std::int16_t> samples) = 0;
    // The video has `frames` frames in all: everything is written to the output.
    virtual void finish(std::int64_t frames) = 0;
};

// An encoder writing `format` to `out`, each pixel `scale` by `scale`; a stream where `out` is
// not seekable. Throws sim::Error when the libraries at hand cannot write the format, naming
// one they can; platform::OutputError when the output cannot be written.
std::unique_ptr<VideoEncoder> open_video_encoder(platform::Output& out, const VideoFormat& format, int scale);

}  // namespace sim
