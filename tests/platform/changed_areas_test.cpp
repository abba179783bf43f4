/*
 * Checks that changed_areas(before, after) turns the differences between two pictures into bands
 * of consecutive changed rows, each just wide enough for the changes in it. Cases with a known
 * answer come first: no change, one pixel, joined rows, the last row, the edges of a word. A
 * random test then judges the result with differs and row_differs, which look at one pixel at a
 * time and so share nothing with a comparison by words. Most pictures are painted with set; the
 * last test changes a palette entry instead.
 */
#include "platform/hosting/run/changed_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <vector>

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Area's namespace: in
// the unnamed one below it would not be found.
void PrintTo(const Area& area, std::ostream* out) {
    *out << "{" << area.x << ", " << area.y << ", " << area.width << ", " << area.height << "}";
}

namespace {

// Pixels lie row after row, so (639, 479) is index 479 * 640 + 639 = 307199. The caller keeps x
// and y on the screen; nothing is checked here.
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
    // The first band runs from column 100 to 300, 300 - 100 + 1 = 201 wide, though no single row
    // changes at both ends. Row 23 is unchanged and ends it.
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{{100, 20, 201, 3}, {0, 40, 6, 2}}));
}

TEST(ChangedAreas, ABandMayEndAtTheLastRow) {
    const Picture before;
    Picture after;
    for (int y = 470; y < 480; ++y) set(after, 320, y, 2);
    // No unchanged row follows to end this band, so it has to be reported when the rows run out.
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{{320, 470, 1, 10}}));
}

struct RowCase {
    std::vector<int> columns;  // changed in row 100
    // Both are inclusive, hence the + 1 in the expected width: {7, 8} gives a width of 2 across
    // two words.
    int first, last;
};

// Rows are compared a word of eight pixels at a time: changes at the words' edges, several in
// one word, and at both ends of the row.
const RowCase row_cases[] = {
    {{0}, 0, 0},        {{7}, 7, 7},        {{8}, 8, 8},       {{7, 8}, 7, 8},
    {{3, 5}, 3, 5},     {{15, 16}, 15, 16}, {{631}, 631, 631}, {{632}, 632, 632},
    {{0, 639}, 0, 639}, {{9, 630}, 9, 630}, {{1, 2, 6}, 1, 6}, {{639}, 639, 639},
};

TEST(ChangedAreas, ARowSpansFromItsFirstToItsLastChangedPixel) {
    for (const RowCase& c : row_cases) {
        SCOPED_TRACE(::testing::PrintToString(c.columns));
        const Picture before;
        Picture after;
        for (const int x : c.columns) set(after, x, 100, 9);
        EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{{c.first, 100, c.last - c.first + 1, 1}}));
    }
}

bool differs(const Picture& before, const Picture& after, int x, int y) {
    return before.at(x, y) != after.at(x, y);
}

// The columns are [from, to), so callers with an inclusive right edge pass right + 1.
bool row_differs(const Picture& before, const Picture& after, int y, int from, int to) {
    for (int x = from; x < to; ++x)
        if (differs(before, after, x, y)) return true;
    return false;
}

// Scattered changes: every changed pixel lies in an area; each area is as tight as its changes
// (a changed pixel on each of its four edges) and runs over changed rows only, with an
// unchanged row or the picture's edge above and below it.
TEST(ChangedAreas, CoverEveryChangeTightlyInBandsOfChangedRows) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const Picture before;
        Picture after;
        const int changes = std::uniform_int_distribution(1, 12)(random);
        for (int k = 0; k < changes; ++k) {
            const int x = std::uniform_int_distribution(0, screen_width - 1)(random);
            const int y = std::uniform_int_distribution(0, screen_height - 1)(random);
            const int rows = std::uniform_int_distribution(1, 4)(random);
            // Cut at the bottom: y = 478 with 4 rows paints 478 and 479.
            for (int row = y; row < std::min(y + rows, screen_height); ++row) set(after, x, row, 5);
        }
        const auto areas = changed_areas(before, after);
        // Counts instead of flags, so that overlapping areas show up as a 2.
        std::vector<int> covered(static_cast<std::size_t>(screen_width * screen_height), 0);
        for (const Area& area : areas) {
            const int right = area.x + area.width - 1;
            const int bottom = area.y + area.height - 1;
            // The test for row 0 comes first, as there is no row -1 to read.
            EXPECT_TRUE(area.y == 0 || !row_differs(before, after, area.y - 1, 0, screen_width));
            EXPECT_TRUE(bottom == screen_height - 1 ||
                        !row_differs(before, after, bottom + 1, 0, screen_width));
            bool left_edge = false;
            bool right_edge = false;
            for (int y = area.y; y <= bottom; ++y) {
                EXPECT_TRUE(row_differs(before, after, y, area.x, right + 1)) << "row " << y;
                left_edge = left_edge || differs(before, after, area.x, y);
                right_edge = right_edge || differs(before, after, right, y);
                for (int x = area.x; x <= right; ++x)
                    ++covered[static_cast<std::size_t>(y * screen_width + x)];
            }
            EXPECT_TRUE(left_edge && right_edge);
        }
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                if (differs(before, after, x, y)) {
                    ASSERT_EQ(covered[static_cast<std::size_t>(y * screen_width + x)], 1) << x << "," << y;
                }
            }
        }
    }
}

TEST(ChangedAreas, ANewBackgroundColourChangesTheWholePicture) {
    const Picture before;
    Picture after;
    after.palette[0] = 8;
    // The pixels are equal here, so comparing them alone would find no area.
    EXPECT_EQ(changed_areas(before, after), (std::vector<Area>{whole_picture}));
}

}  // namespace
}  // namespace platform
