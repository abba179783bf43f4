// What each video file holds, chosen by its name's extension: --video's table of formats.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sim {

struct VideoFormat {
    std::string_view extension;      // ".mp4"; what a name must end with, in any case
    std::string_view muxer;          // FFmpeg's name of the container
    std::string_view video_encoder;  // FFmpeg's name of the encoder
    std::string_view video_name;     // as messages name the picture's coding
    std::string_view audio_encoder;  // none: the picture alone
    std::string_view audio_name;
    int frames_per_second;
    // Lossy codings' is platform::lossy_video_scale; lossless ones need no such thing.
    int default_scale;
};

inline constexpr int largest_video_scale = 4;

// The longest video: the longest sound --wav records, so that one key at the end of time
// cannot ask for years of frames.
inline constexpr int longest_video_hours = 24;

// Every format, in the order messages name them.
std::span<const VideoFormat> video_formats();

// The format of a file named `path`; standard output ("-") is a stream, so Matroska, the
// lossless one. Null for a name no format has.
const VideoFormat* video_format_of(std::string_view path);

// ".mp4 (H.264 and AAC), ..." for messages.
std::string video_formats_named();

}  // namespace sim
