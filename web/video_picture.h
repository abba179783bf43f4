// A frame of the page's video in the form its encoders take: three planes of 4:2:0 YUV in
// BT.709's limited range (what players assume for pictures this large, as the simulator's
// video says too), each pixel of the picture made 2 by 2 pixels so that its chroma, taken at
// half the resolution, is its own colour's.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/picture.h"
#include "platform/hosting/video/video_frames.h"

namespace web {

class VideoPicture {
public:
    static constexpr int scale = platform::lossy_video_scale;
    static_assert(scale % 2 == 0, "each chroma sample within one pixel of the picture");
    static constexpr int width = platform::screen_width * scale;
    static constexpr int height = platform::screen_height * scale;

    VideoPicture();

    // Brings the planes to `picture`; false, and nothing done, when they show it already.
    bool update(const platform::Picture& picture);

    // Y (width by height), then U and V (half as wide, half as high).
    const std::uint8_t* planes() const { return planes_.data(); }

private:
    bool filled_ = false;
    platform::Picture shown_;
    std::vector<std::uint8_t> planes_;
};

// A colour 0xRRGGBB as Y, U and V in BT.709's limited range.
struct Yuv {
    std::uint8_t y, u, v;
};
Yuv bt709_limited(std::uint32_t rgb);

}  // namespace web
