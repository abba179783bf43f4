#include <gtest/gtest.h>

#include "window/presentation/scaling.h"
#include "window/presentation/window_placement.h"

namespace window {
namespace {

struct FitCase {
    int width, height;
    SDL_Rect whole, sharp;
};

// The largest whole factor that fits, centred; sharp differs only where that leaves more than a
// quarter of the height black, and then fills the height (or, in a narrow output, the width).
const FitCase fit_cases[] = {
    {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
    {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},
    {1279, 960, {319, 240, 640, 480}, {0, 0, 1279, 959}},    // one pixel short of 2x
    {1366, 768, {363, 144, 640, 480}, {171, 0, 1024, 768}},  // the laptop: 37.5 % black at 1x
    {1280, 800, {320, 160, 640, 480}, {106, 0, 1067, 800}},
    {1024, 768, {192, 144, 640, 480}, {0, 0, 1024, 768}},
    {800, 600, {80, 60, 640, 480}, {80, 60, 640, 480}},        // 20 % black: whole stays
    {1920, 1080, {320, 60, 1280, 960}, {320, 60, 1280, 960}},  // wide: bars left and right too
    {1920, 1200, {320, 120, 1280, 960}, {320, 120, 1280, 960}},
    {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},  // 3x
    {3840, 2160, {640, 120, 2560, 1920}, {640, 120, 2560, 1920}},
    {700, 2000, {30, 760, 640, 480}, {0, 737, 700, 525}},  // tall: the width decides
    {641, 481, {0, 0, 640, 480}, {0, 0, 640, 480}},        // odd bars round towards the top left
};

TEST(PictureRect, ScalesByWholeFactorsOrFillsTheHeightWhereTheyLeaveTooMuchBlack) {
    for (const auto& c : fit_cases) {
        for (const auto& [fit, expected] : {std::pair{Fit::whole, c.whole}, {Fit::sharp, c.sharp}}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (fit == Fit::whole ? " whole" : " sharp"));
            const SDL_Rect r = picture_rect(c.width, c.height, fit);
            EXPECT_EQ(r.x, expected.x);
            EXPECT_EQ(r.y, expected.y);
            EXPECT_EQ(r.w, expected.w);
            EXPECT_EQ(r.h, expected.h);
        }
    }
}

TEST(PictureRect, ShowsAllOfThePictureInAnOutputSmallerThanIt) {
    // 640 by 460: a 640 by 480 desktop less the window's title bar; then wide, then narrow.
    const std::pair<SDL_Point, SDL_Rect> cases[] = {{{640, 460}, {13, 0, 613, 460}},
                                                    {{320, 200}, {26, 0, 267, 200}},
                                                    {{1000, 400}, {233, 0, 533, 400}},
                                                    {{600, 1000}, {0, 275, 600, 450}}};
    for (const Fit fit : {Fit::whole, Fit::sharp}) {
        for (const auto& [output, expected] : cases) {
            SCOPED_TRACE(std::to_string(output.x) + "x" + std::to_string(output.y));
            const SDL_Rect r = picture_rect(output.x, output.y, fit);
            EXPECT_EQ(r.x, expected.x);
            EXPECT_EQ(r.y, expected.y);
            EXPECT_EQ(r.w, expected.w);
            EXPECT_EQ(r.h, expected.h);
        }
    }
}

TEST(SharpTaps, AWholeFactorShowsOneSourcePixelInEachOutputPixel) {
    const std::vector<Tap> taps = sharp_taps(480, 960);
    ASSERT_EQ(taps.size(), 960u);
    for (int out = 0; out < 960; ++out)
        EXPECT_EQ(taps[static_cast<std::size_t>(out)], (Tap{out / 2, out / 2, 0})) << out;
}

TEST(SharpTaps, BetweenWholeFactorsOnlyTheEdgesBetweenPixelsAreMixed) {
    // 480 to 768 rows, 1.6 times: enlarged twice, then 960 to 768 smoothly.
    const std::vector<Tap> taps = sharp_taps(480, 768);
    ASSERT_EQ(taps.size(), 768u);
    const Tap first_five[] = {{0, 0, 0}, {0, 1, 96}, {1, 1, 0}, {1, 2, 224}, {2, 3, 32}};
    for (std::size_t out = 0; out < 5; ++out) EXPECT_EQ(taps[out], first_five[out]) << out;
    EXPECT_EQ(taps.back(), (Tap{479, 479, 0}));
    // Sharp: each source pixel shows pure somewhere or is at most one mixed output pixel wide,
    // and no edge between two source pixels is mixed over more than one output pixel.
    for (std::size_t out = 1; out < taps.size(); ++out) {
        EXPECT_LE(taps[out - 1].first, taps[out].first) << out;
        EXPECT_LE(taps[out].second - taps[out].first, 1) << out;
        if (taps[out].second_weight != 0 && taps[out - 1].second_weight != 0) {
            EXPECT_NE(taps[out].first, taps[out - 1].first) << out;
        }
    }
}
struct DesktopCase {
    SDL_Rect usable;
    SDL_Point expected;
};

const DesktopCase desktop_cases[] = {
    {{0, 0, 1920, 1080}, {1280, 960}},  {{0, 0, 1600, 1200}, {1280, 960}},
    {{0, 0, 1366, 738}, {640, 480}},   // a small laptop: no room for twice the height
    {{0, 0, 1280, 1000}, {640, 480}},  // 2x fits only without the title bar
    {{0, 0, 1024, 768}, {640, 480}},    {{0, 0, 800, 600}, {640, 480}},
    {{0, 0, 640, 480}, {640, 480}},     // once at least: fitted_window_size makes room for the frame
    {{0, 0, 2560, 1400}, {1280, 960}},  // 3x is the whole height
    {{0, 0, 3840, 2120}, {2560, 1920}}, {{0, 0, 5120, 2840}, {3200, 2400}},
    {{0, 0, 7680, 4280}, {5120, 3840}},
};

TEST(InitialWindowSize, IsTheLargestWholeFactorTheDesktopHasRoomFor) {
    for (const auto& c : desktop_cases) {
        SCOPED_TRACE(std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        const SDL_Point size = initial_window_size(c.usable);
        EXPECT_EQ(size.x, c.expected.x);
        EXPECT_EQ(size.y, c.expected.y);
    }
}

struct FittedCase {
    SDL_Point wanted;
    SDL_Rect usable;
    SDL_Point frame;
    SDL_Point expected;
};

const FittedCase fitted_cases[] = {
    {{1280, 960}, {0, 0, 1920, 1040}, {2, 30}, {1280, 960}},   // fits: as asked
    {{5120, 3840}, {0, 0, 1366, 768}, {2, 30}, {1364, 738}},   // --scale 8 on a laptop
    {{1920, 1440}, {0, 24, 1366, 744}, {0, 64}, {1366, 680}},  // a larger monitor's, under a panel
    {{640, 480}, {0, 0, 640, 480}, {0, 20}, {640, 460}},       // a 640 by 480 desktop
    {{2000, 500}, {0, 0, 1024, 768}, {4, 24}, {1020, 500}},    // only as wide as there is room
};

TEST(FittedWindowSize, LeavesRoomForTheFrameOnTheUsableDesktop) {
    for (const auto& c : fitted_cases) {
        SCOPED_TRACE(std::to_string(c.wanted.x) + "x" + std::to_string(c.wanted.y) + " on " +
                     std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        const SDL_Point size = fitted_window_size(c.wanted, c.usable, c.frame);
        EXPECT_EQ(size.x, c.expected.x);
        EXPECT_EQ(size.y, c.expected.y);
    }
}

TEST(SmallestWindowSize, IsThePictureUnlessTheDesktopIsSmaller) {
    const SDL_Point big = smallest_window_size({0, 0, 1920, 1080}, {2, 30});
    EXPECT_EQ(big.x, 640);
    EXPECT_EQ(big.y, 480);
    const SDL_Point small = smallest_window_size({0, 0, 640, 480}, {2, 30});
    EXPECT_EQ(small.x, 638);
    EXPECT_EQ(small.y, 450);
}

TEST(InitialWindowPosition, CentresTheWindowAndAGuessedFrameOnTheUsableDesktop) {
    const SDL_Point at = initial_window_position({1280, 960}, {0, 30, 1920, 1050});
    EXPECT_EQ(at.x, 320);
    EXPECT_EQ(at.y, 30 + 13 + 48);
    // Filling a 640 by 480 desktop but for the guessed frame: 48 rows above, 16 below.
    const SDL_Point small = initial_window_position({640, 416}, {0, 0, 640, 480});
    EXPECT_EQ(small.x, 0);
    EXPECT_EQ(small.y, 48);
}

}  // namespace
}  // namespace window
