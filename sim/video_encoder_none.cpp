// The build for Windows has no FFmpeg: building it for mingw would cost the CI more than the
// rest of the Windows zip.
#include "sim/error.h"
#include "sim/video_encoder.h"

namespace sim {

std::unique_ptr<VideoEncoder> open_video_encoder(platform::Output&, const VideoFormat&, int) {
    throw Error("--video: the Windows simulator writes no video; the Linux one does");
}

}  // namespace sim
