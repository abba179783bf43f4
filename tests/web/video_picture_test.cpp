// The page's video frames: each colour as the simulator's video codes it, each pixel 2 by 2.
#include "web/video_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace web {
namespace {

using platform::Picture;

// The sixteen colours as FFmpeg's swscale codes them for the simulator's video (BT.709, limited
// range): ffmpeg -f rawvideo -pix_fmt rgb24 ... -vf scale=out_color_matrix=bt709:out_range=tv.
constexpr std::array<std::array<int, 3>, 16> swscale_yuv{{
    {16, 128, 128},
    {27, 203, 121},
    {120, 70, 60},
    {131, 145, 53},
    {47, 111, 203},
    {58, 186, 196},
    {99, 82, 169},
    {162, 128, 128},
    {89, 128, 128},
    {100, 203, 121},
    {193, 70, 60},
    {204, 145, 53},
    {120, 111, 203},
    {131, 186, 196},
    {224, 53, 135},
    {235, 128, 128},
}};

TEST(VideoPicture, EachColourIsTheSimulatorsYuv) {
    for (std::size_t c = 0; c < swscale_yuv.size(); ++c) {
        SCOPED_TRACE(c);
        const Yuv yuv = bt709_limited(platform::standard_colours[c]);
        EXPECT_EQ((std::array<int, 3>{yuv.y, yuv.u, yuv.v}), swscale_yuv[c]);
    }
}

struct Planes {
    const std::uint8_t* data;
    int y(int x, int row) const { return data[row * VideoPicture::width + x]; }
    int u(int x, int row) const {
        return data[VideoPicture::width * VideoPicture::height + row * VideoPicture::width / 2 + x];
    }
    int v(int x, int row) const {
        return data[VideoPicture::width * VideoPicture::height * 5 / 4 + row * VideoPicture::width / 2 + x];
    }
};

TEST(VideoPicture, EachPixelIsTwoByTwoWithItsOwnChromaAndOnlyAChangeIsConverted) {
    ASSERT_EQ(VideoPicture::width, 1280);
    ASSERT_EQ(VideoPicture::height, 960);
    Picture picture;
    picture.pixels[3 * platform::screen_width + 7] = 4;       // red at (7, 3)
    picture.pixels[479 * platform::screen_width + 639] = 15;  // white in the last corner
    VideoPicture frame;
    EXPECT_TRUE(frame.update(picture));
    const Planes planes{frame.planes()};
    struct Case {
        int x, y;  // in the picture
        std::array<int, 3> yuv;
    };
    const Case cases[] = {{7, 3, swscale_yuv[4]},
                          {639, 479, swscale_yuv[15]},
                          {8, 3, swscale_yuv[0]},
                          {7, 4, swscale_yuv[0]},
                          {6, 2, swscale_yuv[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(planes.y(2 * c.x + dx, 2 * c.y + dy), c.yuv[0]);
        }
        EXPECT_EQ(planes.u(c.x, c.y), c.yuv[1]);
        EXPECT_EQ(planes.v(c.x, c.y), c.yuv[2]);
    }
    EXPECT_FALSE(frame.update(picture));
    // The palette alone changed: every pixel of colour 0 shows blue now.
    picture.palette[0] = 1;
    EXPECT_TRUE(frame.update(picture));
    EXPECT_EQ(planes.y(0, 0), swscale_yuv[1][0]);
    EXPECT_EQ(planes.u(0, 0), swscale_yuv[1][1]);
    EXPECT_EQ(planes.y(14, 6), swscale_yuv[4][0]);
}

}  // namespace
}  // namespace web
