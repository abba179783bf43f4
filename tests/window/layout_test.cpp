#include <gtest/gtest.h>

#include "window/video.h"

namespace window {
namespace {

struct LetterboxCase {
    int width, height;
    SDL_Rect expected;
};

const LetterboxCase letterbox_cases[] = {
    {640, 480, {0, 0, 640, 480}},         {1280, 960, {0, 0, 1280, 960}},
    {1279, 960, {319, 240, 640, 480}},   // one pixel short of 2x: 1x, centred
    {1920, 1080, {320, 60, 1280, 960}},  // wide: bars left and right too
    {1920, 1200, {320, 120, 1280, 960}},  {2560, 1440, {320, 0, 1920, 1440}},  // 3x
    {3840, 2160, {640, 120, 2560, 1920}}, {700, 2000, {30, 760, 640, 480}},    // tall: the width decides
    {641, 481, {0, 0, 640, 480}},  // odd bars round towards the top left
};

TEST(Letterbox, ScalesByTheLargestWholeFactorThatFitsAndCentres) {
    for (const auto& c : letterbox_cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const SDL_Rect r = letterbox(c.width, c.height);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

TEST(Letterbox, NeverScalesBelowOnce) {
    const SDL_Rect r = letterbox(320, 200);
    EXPECT_EQ(r.w, 640);
    EXPECT_EQ(r.h, 480);
}

struct DesktopCase {
    SDL_Rect usable;
    SDL_Point expected;
};

const DesktopCase desktop_cases[] = {
    {{0, 0, 1920, 1080}, {1280, 960}}, {{0, 0, 1600, 1200}, {1280, 960}},
    {{0, 0, 1366, 738}, {640, 480}},   // a small laptop: no room for twice the height
    {{0, 0, 1280, 1000}, {640, 480}},  // 2x fits only without the title bar
    {{0, 0, 1024, 768}, {640, 480}},   {{0, 0, 800, 600}, {640, 480}},
};

TEST(InitialWindowSize, IsTwiceThePictureWhereTheDesktopHasRoom) {
    for (const auto& c : desktop_cases) {
        SCOPED_TRACE(std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        const SDL_Point size = initial_window_size(c.usable);
        EXPECT_EQ(size.x, c.expected.x);
        EXPECT_EQ(size.y, c.expected.y);
    }
}

}  // namespace
}  // namespace window
