/*
 * Draws the icon at several sizes and reads single pixels back through rgb_at and alpha_at. The
 * plain shape must be a ball on transparent ground, and the maskable one the same ball kept inside
 * a circle on an opaque background. Both tests share distance_from_centre to tell which pixels lie
 * outside a circle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/icon/icon_image.h"

namespace icon {
namespace {

constexpr std::uint32_t cyan = 0x00AAAA, blue = 0x0000AA, dark_grey = 0x555555;

// Measured from the pixel's own centre, hence the 0.5. In a 16 pixel image the corner (0, 0) is
// hypot(7.5, 7.5), about 10.6, from the middle, so it lies outside the ball's radius of 8.
double distance_from_centre(const Image& image, int x, int y) {
    const double middle = image.size / 2.0;
    return std::hypot(x + 0.5 - middle, y + 0.5 - middle);
}

TEST(Icon, IsTheBallFilledCyanRimmedBlueOnNothing) {
    for (const int size : {16, 48, 256}) {
        SCOPED_TRACE(size);
        const Image image = draw_icon(size, Shape::plain);
        // Four bytes a pixel: 1024 for size 16. An ASSERT, because the pixel reads below rely on
        // the buffer having this size.
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(size * size * 4));
        const int middle = size / 2;
        EXPECT_EQ(image.rgb_at(middle, middle), cyan);
        EXPECT_EQ(image.alpha_at(middle, middle), 255);
        for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(image.alpha_at(x, y), 0) << x << "," << y;
        }
        // Round: clear wherever the ball's circle cannot reach.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                if (distance_from_centre(image, x, y) > size / 2.0) {
                    ASSERT_EQ(image.alpha_at(x, y), 0) << x << "," << y;
                }
            }
    }
    // Large enough to keep the ball's own pixels: its rim is blue, a whole pixel wide.
    const Image large = draw_icon(256, Shape::plain);
    // Walks in from the right along the middle row to the first pixel that isn't clear, stopping
    // at 128 if none is found. The checks then look two pixels further in, where the rim must be
    // fully opaque.
    int edge = 255;
    while (edge > 128 && large.alpha_at(edge, 128) == 0) --edge;
    EXPECT_EQ(large.rgb_at(edge - 2, 128), blue);
    EXPECT_EQ(large.alpha_at(edge - 2, 128), 255);
}

TEST(Icon, MaskableKeepsTheBallInTheSafeMiddleOnPlaysBackground) {
    const Image image = draw_icon(512, Shape::maskable);
    EXPECT_EQ(image.rgb_at(256, 256), cyan);
    for (int y = 0; y < image.size; ++y)
        for (int x = 0; x < image.size; ++x) {
            ASSERT_EQ(image.alpha_at(x, y), 255) << x << "," << y;
            // The system may cut away everything beyond four fifths of the width.
            if (distance_from_centre(image, x, y) > 0.4 * image.size) {
                // 0.4 of the width is a radius, so the circle kept is four fifths across: 204.8
                // pixels from the centre at size 512.
                ASSERT_EQ(image.rgb_at(x, y), dark_grey) << x << "," << y;
            }
        }
}

}  // namespace
}  // namespace icon
