/*
 * Picks a video's container, codecs, frame rate and default scale by the ending of its file name,
 * from one constant table whose rows outlive every pointer and span handed out.
 */
#include "sim/video_format.h"

#include <array>
#include <cctype>

#include "platform/hosting/video/video_frames.h"

namespace sim {

namespace {

using platform::lossy_video_scale;
using platform::video_frames_per_second;

// The order of the rows matters: video_format_of takes Matroska by its index, 2, for standard
// output.
constexpr std::array<VideoFormat, 4> formats{{
    {".mp4", "mp4", "libx264", "H.264", "aac", "AAC", video_frames_per_second, lossy_video_scale},
    {".webm", "webm", "libvpx-vp9", "VP9", "libopus", "Opus", video_frames_per_second, lossy_video_scale},
    {".mkv", "matroska", "ffv1", "FFV1", "flac", "FLAC", video_frames_per_second, 1},
    // Browsers stretch a GIF's delays shorter than two hundredths of a second.
    {".gif", "gif", "gif", "GIF", "", "", video_frames_per_second / 2, 1},
}};

// Only `text` is folded, so `end` must already be lower case: "CLIP.MP4" matches ".mp4".
bool ends_with_any_case(std::string_view text, std::string_view end) {
    // For a name shorter than the ending, the subtraction below would wrap and substr would throw.
    if (text.size() < end.size()) return false;
    const auto tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        // tolower is undefined for a negative char, which a byte of a non-ASCII name can be; hence
        // the cast.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != end[i]) return false;
    }
    return true;
}

}  // namespace

std::span<const VideoFormat> video_formats() { return formats; }

const VideoFormat* video_format_of(std::string_view path) {
    if (path == "-") return &formats[2];
    for (const VideoFormat& format : formats) {
        if (ends_with_any_case(path, format.extension)) return &format;
    }
    return nullptr;
}

std::string video_formats_named() {
    std::string named;
    for (const VideoFormat& format : formats) {
        if (!named.empty()) named += ", ";
        named += std::string(format.extension) + " (" + std::string(format.video_name);
        if (!format.audio_name.empty()) named += " and " + std::string(format.audio_name);
        named += ")";
    }
    return named;
}

}  // namespace sim
