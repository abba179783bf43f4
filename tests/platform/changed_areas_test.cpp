#include "platform/changed_areas.h"

#include <gtest/gtest.h>

#include <ostream>

namespace platform {

void PrintTo(const Area& area, std::ostream* out) {
    *out << "{" << area.x << ", " << area.y << ", " << area.width << ", " << area.height << "}";
}

namespace {

void set(Picture& picture, int x, int y, std::uint8_t colour) {
    picture.pixels[static_cast<std::size_t>(y * screen_width + x)] = colour;
}

TEST(ChangedAreas, NothingForTheSamePicture) {
    Picture picture;
    set(picture, 10, 10, 3);
    EXPECT_TRUE(changed_areas(picture, picture).empty());
}

TEST(ChangedAreas, OnePixelIsOneAreaOfOnePixel) {
    const Picture before;
    Picture after;
    set(after, 639, 479, 7);
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{{639, 479, 1, 1}}));
}

TEST(ChangedAreas, RowsInARowMakeOneBandAsWideAsAllTheirChanges) {
    const Picture before;
    Picture after;
    set(after, 100, 20, 1);  // the band's left end
    set(after, 300, 21, 1);  // its right end
    set(after, 200, 22, 1);
    set(after, 0, 40, 3);  // a second band, after unchanged rows
    set(after, 5, 41, 3);
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{{100, 20, 201, 3}, {0, 40, 6, 2}}));
}

TEST(ChangedAreas, ABandMayEndAtTheLastRow) {
    const Picture before;
    Picture after;
    for (int y = 470; y < 480; ++y) set(after, 320, y, 2);
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{{320, 470, 1, 10}}));
}

TEST(ChangedAreas, ANewBackgroundColourChangesTheWholePicture) {
    const Picture before;
    Picture after;
    after.palette[0] = 8;
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{whole_picture}));
}

}  // namespace
}  // namespace platform
