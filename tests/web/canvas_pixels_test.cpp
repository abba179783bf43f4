/*
 * Checks that CanvasPixels keeps an RGBA copy of the game's picture and reports which areas each
 * update repainted. Each test feeds one canvas a run of pictures, compares the areas returned,
 * then compares the canvas's bytes with a fresh conversion of the last picture. The order of
 * updates matters, since each is judged against what the earlier ones left on the canvas.
 */
#include "web/canvas_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace web {
namespace {

using platform::Area;
using platform::Picture;

// Pixels are palette indexes stored row by row, so (5, 5) is at 5 * screen_width + 5. Nothing
// checks x and y here: they must lie inside the picture.
void set(Picture& picture, int x, int y, std::uint8_t colour) {
    picture.pixels[static_cast<std::size_t>(y * platform::screen_width + x)] = colour;
}

// The canvas holds what a whole conversion of `picture` gives.
void expect_canvas_shows(const CanvasPixels& canvas, const Picture& picture) {
    // Four bytes for each palette index. The comparison reads this many bytes from canvas.data(),
    // so the canvas must hold at least as many.
    std::vector<std::uint8_t> whole(picture.pixels.size() * 4);
    platform::to_rgba_bytes(picture, whole);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), canvas.data()));
}

// A span has no == of its own; a vector can be compared, and gtest prints its elements when a test
// fails.
std::vector<Area> areas_of(std::span<const Area> areas) { return {areas.begin(), areas.end()}; }

class CanvasPixelsTest : public ::testing::Test {
protected:
    // Two pixels far apart get colours of their own, so a conversion that misplaces or skips them
    // shows up in the comparison.
    CanvasPixelsTest() {
        set(picture, 5, 5, 4);
        set(picture, 600, 400, 14);
    }

    CanvasPixels canvas;
    Picture picture;
};

TEST_F(CanvasPixelsTest, TheFirstUpdateConvertsThePictureWhole) {
    EXPECT_EQ(areas_of(canvas.update(picture)), std::vector{platform::whole_picture});
    expect_canvas_shows(canvas, picture);
}

TEST_F(CanvasPixelsTest, TheSamePictureAgainChangesNothing) {
    canvas.update(picture);
    EXPECT_TRUE(canvas.update(picture).empty());
    expect_canvas_shows(canvas, picture);
}

TEST_F(CanvasPixelsTest, LaterUpdatesConvertOnlyWhatChanged) {
    canvas.update(picture);
    Picture next = picture;
    set(next, 100, 50, 9);
    set(next, 101, 51, 9);
    set(next, 639, 479, 2);
    // The expected areas come from changed_areas itself, so this test doesn't fix how neighbouring
    // changes are grouped, just that the canvas reports the same ones.
    EXPECT_EQ(areas_of(canvas.update(next)), platform::changed_areas(picture, next));
    expect_canvas_shows(canvas, next);
}

// What changed and changed back is compared with what the canvas shows, not with the picture
// the game drew before.
TEST_F(CanvasPixelsTest, APixelChangedBackIsPaintedBack) {
    canvas.update(picture);
    Picture next = picture;
    set(next, 5, 5, 0);
    canvas.update(next);
    // Pixel (5, 5) went from 4 to 0 and back to 4. The canvas shows 0 by now, so one area of a
    // single pixel has to be repainted.
    EXPECT_EQ(areas_of(canvas.update(picture)), (std::vector<Area>{{5, 5, 1, 1}}));
    expect_canvas_shows(canvas, picture);
}

TEST_F(CanvasPixelsTest, ANewPaletteConvertsThePictureWhole) {
    canvas.update(picture);
    Picture next = picture;
    // No index in the pixels changes, yet the colour an index stands for does, so comparing pixels
    // alone would miss it.
    next.palette[0] = 1;
    EXPECT_EQ(areas_of(canvas.update(next)), std::vector{platform::whole_picture});
    expect_canvas_shows(canvas, next);
}

}  // namespace
}  // namespace web
