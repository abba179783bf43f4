/*
 * Draws text into fresh pictures and checks the lit pixels against the box that text_bounds
 * predicts, against regions of the screen, and against other drawings of the same text. One table
 * pairs the labels with the places they must fit into, and a parameterised test runs once for each
 * entry. The remaining tests go through fonts, sizes, directions and positions, and look at
 * scaling, turning, clipping and coordinates near the ends of int. The draw helper gives both the
 * pixels and their box, so a single drawing can serve both kinds of check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"

namespace platform {

// For the checks' messages; found by argument-dependent lookup, so outside the unnamed namespace.
bool operator==(const TextBounds& a, const TextBounds& b) {
    // Two empty boxes are equal whatever their coordinates hold, and an empty box never equals one
    // with pixels. Only when both have pixels are the four sides compared.
    if (a.empty || b.empty) return a.empty == b.empty;
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const TextBounds& b) {
    // The sides of an empty box take no part in a comparison, so they are not printed.
    if (b.empty) return out << "(empty)";
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

namespace {

// The middle of the screen as whole numbers: 639 / 2 and 479 / 2, rounded down.
constexpr int midx = 319;
constexpr int midy = 239;
constexpr std::uint8_t ink = 15;

// The lit pixels of a picture that started all zero.
struct Drawn {
    // In row order, top to bottom and left to right within a row. Tests that compare whole lists
    // rely on that.
    std::vector<std::pair<int, int>> pixels;
    TextBounds box{0, 0, 0, 0, true};
};

Drawn lit_pixels(const Picture& picture) {
    Drawn drawn;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (picture.at(x, y) == 0) continue;
            drawn.pixels.emplace_back(x, y);
            // The first lit pixel starts the box and fixes its top for good, because the rows are
            // scanned downwards. For the same reason bottom simply takes the current row, while
            // left and right need a minimum and a maximum.
            if (drawn.box.empty) {
                drawn.box = {x, y, x, y, false};
            } else {
                drawn.box.left = std::min(drawn.box.left, x);
                drawn.box.right = std::max(drawn.box.right, x);
                drawn.box.bottom = y;
            }
        }
    }
    return drawn;
}

Drawn draw(int x, int y, std::string_view text, const TextStyle& style) {
    // A new picture for each call, so nothing from an earlier drawing can be taken for this text.
    auto picture = std::make_unique<Picture>();
    draw_text(*picture, x, y, text, style, ink);
    return lit_pixels(*picture);
}

// ---------------------------------------------------------------------------------------------
// The screens' labels, drawn as the screens draw them, must sit where their frames and bands are.

// Where a label's pixels may go.
struct Region {
    // Completes the failure messages, which read "not" followed by this name.
    std::string name;
    std::function<bool(int x, int y)> contains;
};

// Strictly inside the outline of the rectangle (left, top)-(right, bottom).
Region inside_frame(int left, int top, int right, int bottom) {
    // The comparisons are strict, so a pixel on the frame's own line counts as outside.
    return {"inside the frame (" + std::to_string(left) + ", " + std::to_string(top) + ")-(" +
                std::to_string(right) + ", " + std::to_string(bottom) + ")",
            [=](int x, int y) { return x > left && x < right && y > top && y < bottom; }};
}

bool on_screen(int x, int y) { return x >= 0 && x < screen_width && y >= 0 && y < screen_height; }

// On the inside of the filled ellipse as the screens draw it: its fill, not its outline.
Region inside_band(int cx, int cy, int rx, int ry) {
    // Differs from the outline's colour 3, so that the band can be recognised by its fill and a
    // label touching the outline is caught.
    constexpr std::uint8_t fill = 7;
    // The band is drawn once and then shared. The returned function holds the pointer by value, so
    // the picture lives as long as any copy of the region does.
    std::shared_ptr<const Picture> band = [&] {
        auto picture = std::make_shared<Picture>();
        raster::filled_ellipse(*picture, cx, cy, rx, ry, fill, 3);
        return picture;
    }();
    return {"inside the band centred (" + std::to_string(cx) + ", " + std::to_string(cy) + ") radii " +
                std::to_string(rx) + ", " + std::to_string(ry),
            [band](int x, int y) { return on_screen(x, y) && band->at(x, y) == fill; }};
}

// On the screen, and on the grey bar of circles of radius 8 centred on row `bar_y` that the credits
// draw just before the line.
Region on_bar(int bar_y) {
    // For the bar at row 388 this allows rows 380 to 396, both included.
    return {"on the screen and on the bar from y " + std::to_string(bar_y - 8) + " to " +
                std::to_string(bar_y + 8),
            [=](int x, int y) { return on_screen(x, y) && y >= bar_y - 8 && y <= bar_y + 8; }};
}

struct Layout {
    std::string label;
    std::string text;
    TextStyle style;
    int x, y;
    Region region;
    int centre_x;  // where the label's middle belongs, or -1 when it need not be centred
    // In pixels, to either side of centre_x.
    int centre_tolerance;
};

// Namespace-scope objects in one file are initialised from top to bottom. This region and the
// three styles are copied into the table below, so they have to stay above it.
const Region title_area{"inside the border (1, 1)-(638, 478) and above y 200",
                        [](int x, int y) { return x > 1 && x < 638 && y > 1 && y < 200; }};

const TextStyle menu_style{font_small, horizontal_direction, 7};
const TextStyle game_over_style{font_gothic, horizontal_direction, 0};
const TextStyle credits_style{font_sans_serif, horizontal_direction, 3};

// The menu labels are anchored on the very row of their frame's top line, 249 for START. They fit
// only because the glyphs' ink begins below the anchor.
const std::vector<Layout> layouts = {
    {"menu START", "START", menu_style, midx - 27, midy + 10,
     inside_frame(midx - 50, midy + 10, midx + 50, midy + 35), midx, 4},
    {"menu CREDITS", "CREDITS", menu_style, midx - 38, midy + 50,
     inside_frame(midx - 50, midy + 50, midx + 50, midy + 75), midx, 4},
    {"menu EXIT", "EXIT", menu_style, midx - 19, midy + 90,
     inside_frame(midx - 50, midy + 90, midx + 50, midy + 115), midx, 4},
    {"pause label", "PAUSED", menu_style, midx - 35, midy - 11,
     inside_frame(midx - 50, midy - 10, midx + 50, midy + 10), midx, 4},
    {"game over", "GAME OVER", game_over_style, midx - 80, midy - 40, inside_band(319, 219, 297, 20), midx,
     6},
    {"credits address", "zorvik@example.com", game_over_style, midx - 133, midy,
     inside_band(319, 264, 198, 20), midx, 8},
    {"title", "QUORBINEX", {font_complex, horizontal_direction, 9}, 30, 20, title_area, -1, 0},
    {"credits first line", "created by,", credits_style, 20, 370, on_bar(388), -1, 0},
    {"credits second line", "...zorvik", credits_style, 538, 400, on_bar(418), -1, 0},
};

class ScreenLayout : public testing::TestWithParam<Layout> {};

TEST_P(ScreenLayout, LabelFitsByItsBoundsAndByItsPixels) {
    const Layout& l = GetParam();
    const TextBounds bounds = text_bounds(l.x, l.y, l.text, l.style);
    const Drawn drawn = draw(l.x, l.y, l.text, l.style);
    ASSERT_FALSE(bounds.empty);
    // Ties the prediction to the drawing, so the region checks below hold for both.
    EXPECT_EQ(drawn.box, bounds);

    // The corners of the box may carry no ink, so near the curved end of a band this asks for more
    // than the pixel check does.
    for (const auto& [x, y] : {std::pair{bounds.left, bounds.top}, std::pair{bounds.right, bounds.bottom}}) {
        EXPECT_TRUE(l.region.contains(x, y))
            << "corner (" << x << ", " << y << ") of " << bounds << " not " << l.region.name;
    }
    std::vector<std::pair<int, int>> outside;
    std::ranges::copy_if(drawn.pixels, std::back_inserter(outside),
                         [&](const std::pair<int, int>& p) { return !l.region.contains(p.first, p.second); });
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // reached on an empty list.
    EXPECT_TRUE(outside.empty()) << outside.size() << " pixels, the first (" << outside.front().first << ", "
                                 << outside.front().second << "), not " << l.region.name;

    if (l.centre_x >= 0) {
        // Dividing by 2.0 keeps the half pixel: a label from 270 to 369 has its middle at 319.5,
        // not 319.
        EXPECT_NEAR((drawn.box.left + drawn.box.right) / 2.0, l.centre_x, l.centre_tolerance) << drawn.box;
    }
}

// GoogleTest finds this by argument-dependent lookup and then shows the label instead of the
// object's raw bytes.
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.label; }

// Test names may not contain spaces, so "menu START" becomes menu_START. The labels must stay
// distinct after this change, as names may not repeat.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, testing::ValuesIn(layouts), [](const auto& test_info) {
    std::string name = test_info.param.label;
    std::ranges::replace(name, ' ', '_');
    return name;
});

TEST(ScreenLayout, TitleSpansMostOfTheScreen) {
    const TextBounds bounds = text_bounds(30, 20, "QUORBINEX", {font_complex, horizontal_direction, 9});
    // Both end columns belong to the text, hence the + 1.
    EXPECT_GE(bounds.right - bounds.left + 1, 400) << bounds;
}

// ---------------------------------------------------------------------------------------------
// Any text in any style: what is drawn is what text_bounds says, clipped, and scaled as promised.

const std::vector<int> all_fonts = {font_default, font_small, font_sans_serif, font_gothic, font_complex};
// The default font is left out because it behaves differently: it has a glyph for byte 0xdb, where
// these have none, and takes the size as a plain multiplier.
const std::vector<int> stroked_fonts = {font_small, font_sans_serif, font_gothic, font_complex};

std::string style_name(const TextStyle& s) {
    return "font " + std::to_string(s.font) + " direction " + std::to_string(s.direction) + " size " +
           std::to_string(s.char_size);
}

TEST(TextBounds, AreTheBoxOfTheDrawnPixels) {
    for (const int font : all_fonts) {
        for (const int size : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
            for (const std::string text : {"A", "Wy,", "gjpq|", " . ", "$@"}) {
                const TextStyle horizontal{font, horizontal_direction, size};
                const TextStyle vertical{font, vertical_direction, size};
                SCOPED_TRACE(style_name(horizontal) + " text \"" + text + "\"");
                EXPECT_EQ(draw(5, 5, text, horizontal).box, text_bounds(5, 5, text, horizontal));
                // Vertical text runs upwards from its anchor, so it starts near the bottom. The
                // texts have to fit on the screen at the largest size, since the drawing is
                // clipped and the bounds are not.
                EXPECT_EQ(draw(5, 470, text, vertical).box, text_bounds(5, 470, text, vertical));
            }
        }
    }
}

TEST(TextBounds, AreEmptyForNothingToDraw) {
    for (const int font : stroked_fonts) {
        SCOPED_TRACE("font " + std::to_string(font));
        // Spaces, control characters and bytes above the printable range: none of them lights a
        // pixel in these fonts, so the bounds must be empty as well.
        for (const std::string text : {"", " ", "   ", "\t\r\n\x7f", "\x80\xdd\xff"}) {
            EXPECT_TRUE(text_bounds(100, 100, text, {font, horizontal_direction, 4}).empty);
            EXPECT_TRUE(draw(100, 100, text, {font, horizontal_direction, 4}).pixels.empty());
        }
    }
    // For the default font only the empty string is tried, as some of the bytes above have glyphs
    // there.
    EXPECT_TRUE(text_bounds(100, 100, "", {font_default, horizontal_direction, 1}).empty);
}

TEST(StrokedText, SkipsBytesWithoutAGlyphAndLeavesNoGap) {
    for (const int font : stroked_fonts) {
        SCOPED_TRACE("font " + std::to_string(font));
        const TextStyle style{font, horizontal_direction, 4};
        const Drawn plain = draw(10, 10, "AB", style);
        // The B is added as a separate string because it is a hexadecimal digit: written straight
        // after \xff it would become part of that escape.
        EXPECT_EQ(draw(10, 10, std::string("A\x01\n\x7f\x80\xdd\xff") + "B", style).pixels, plain.pixels);
        // The length is given because a string built from the literal alone would end at its
        // leading zero byte.
        EXPECT_EQ(draw(10, 10, std::string("\0AB", 3), style).pixels, plain.pixels);
        // A space lights nothing but still moves the next letter on, unlike the skipped bytes
        // above.
        EXPECT_GT(text_bounds(10, 10, "A B", style).right, plain.box.right) << "a space takes room";
    }
}

TEST(Text, DrawsEveryByteInTheGivenColourOnly) {
    std::string every_byte;
    for (int code = 0; code < 256; ++code) every_byte += static_cast<char>(code);
    for (const int font : all_fonts) {
        for (const int size : {0, 10}) {
            const TextStyle style{font, horizontal_direction, size};
            SCOPED_TRACE(style_name(style));
            auto picture = std::make_unique<Picture>();
            for (std::size_t at = 0; at < every_byte.size(); at += 16) {
                // Sixteen bytes to a line and 32 rows between lines: the first starts at row -40
                // and the last, at byte 240, at row 440. The first line begins above the screen,
                // so clipping is exercised too.
                draw_text(*picture, 0, static_cast<int>(at) * 2 - 40, every_byte.substr(at, 16), style, 9);
            }
            EXPECT_TRUE(
                std::ranges::all_of(picture->pixels, [](std::uint8_t p) { return p == 0 || p == 9; }));
            // Without this, a picture left blank would pass the check above.
            EXPECT_TRUE(std::ranges::any_of(picture->pixels, [](std::uint8_t p) { return p == 9; }));
        }
    }
}

// Every printable character has a glyph, and it hangs below and to the right of the anchor, as
// top-left anchored text must.
TEST(StrokedText, DrawsEveryPrintableCharacterBelowAndRightOfTheAnchor) {
    for (const int font : stroked_fonts) {
        for (const int size : {0, 10}) {
            const TextStyle style{font, horizontal_direction, size};
            // Starts after the space, which has no pixels and would fail the check for non-empty
            // bounds.
            for (char c = '!'; c <= '~'; ++c) {
                SCOPED_TRACE(style_name(style) + " character " + c);
                const TextBounds bounds = text_bounds(100, 100, std::string(1, c), style);
                ASSERT_FALSE(bounds.empty);
                EXPECT_GE(bounds.left, 100);
                EXPECT_GE(bounds.top, 100);
            }
        }
    }
}

// A layout scale for each size: 0 and 4 the design size, 3, 7 and 9 three quarters, twice and
// three times it, sizes beyond 0 to 10 as the nearest end.
struct SizeScale {
    int size;
    double scale;
};
const std::vector<SizeScale> size_scales = {
    {0, 1.0},     {1, 1.0 / 2}, {2, 2.0 / 3},   {3, 3.0 / 4}, {4, 1.0},
    {5, 4.0 / 3}, {6, 5.0 / 3}, {7, 2.0},       {8, 5.0 / 2}, {9, 3.0},
    {10, 4.0},    {-7, 1.0},    {INT_MIN, 1.0}, {11, 4.0},    {INT_MAX, 4.0},
};

TEST(StrokedText, ScalesWithTheSizeFromTheAnchor) {
    const std::string text = "QUORBINEX gq";
    for (const int font : stroked_fonts) {
        // With the anchor at (0, 0) each side of the box is also its distance from the anchor, so
        // multiplying it by the scale is enough.
        const TextBounds design = text_bounds(0, 0, text, {font, horizontal_direction, 0});
        for (const auto& [size, scale] : size_scales) {
            const TextStyle style{font, horizontal_direction, size};
            SCOPED_TRACE(style_name(style));
            const TextBounds scaled = text_bounds(0, 0, text, style);
            // Every point is rounded once at its own scale: half a pixel there, half a design pixel
            // scaled here.
            const double slack = 0.5 + 0.5 * scale + 0.01;
            // At twice the design size the slack is 0.5 + 1 + 0.01 = 1.51, so a side at 100 in the
            // design must come out between 198.49 and 201.51.
            EXPECT_NEAR(scaled.left, design.left * scale, slack);
            EXPECT_NEAR(scaled.top, design.top * scale, slack);
            EXPECT_NEAR(scaled.right, design.right * scale, slack);
            EXPECT_NEAR(scaled.bottom, design.bottom * scale, slack);
        }
    }
}

TEST(DefaultFont, ScalesItsCellsBySizeWithZeroAsOne) {
    // Here the size is itself the multiplier, held between 1 and 10, so -3 counts as 1 and 11 as
    // 10.
    for (const auto& [size, scale] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {7, 7}, {10, 10}, {-3, 1}, {11, 10}}) {
        const TextStyle style{font_default, horizontal_direction, size};
        SCOPED_TRACE(style_name(style));
        const TextBounds one = text_bounds(0, 0, "\xdb", style);  // the full block: the whole cell
        EXPECT_EQ(one.left, 0);
        EXPECT_EQ(one.top, 0);
        // The last column is inclusive: a cell is 8 pixels wide, so at size 7 it ends at 55.
        EXPECT_EQ(one.right, 8 * scale - 1);
        EXPECT_EQ(one.bottom, 8 * scale - 1);
        // Full blocks leave no gap between cells, so three of them at size 2 end at 47.
        EXPECT_EQ(text_bounds(0, 0, "\xdb\xdb\xdb", style).right, 3 * 8 * scale - 1);
    }
}

TEST(Text, UnknownFontsDrawAsTheDefaultFont) {
    EXPECT_TRUE(std::ranges::all_of(all_fonts, font_available));
    for (const int font : {-1, 1, 5, 6, 7, 9, 10, 11, INT_MAX}) {
        SCOPED_TRACE("font " + std::to_string(font));
        EXPECT_FALSE(font_available(font));
        // Both drawings use size 2, so this also shows that draw_text keeps the given size when it
        // falls back to the default font.
        EXPECT_EQ(draw(10, 10, "Ab", {font, horizontal_direction, 2}).pixels,
                  draw(10, 10, "Ab", {font_default, horizontal_direction, 2}).pixels);
    }
}

// The order in which lit_pixels finds pixels.
bool in_row_order(std::pair<int, int> a, std::pair<int, int> b) {
    // Swapping the members makes the row count first: (300, 10) comes before (5, 11).
    return std::pair{a.second, a.first} < std::pair{b.second, b.first};
}

// Vertical text is the horizontal drawing turned a quarter counter-clockwise about the anchor.
TEST(Text, VerticalIsHorizontalTurnedAboutTheAnchor) {
    // The anchor leaves room above for the turned text and to the right for the upright one, so
    // neither is clipped and their pixels can be matched one to one.
    constexpr int x = 200;
    constexpr int y = 400;
    for (const int font : all_fonts) {
        const TextStyle style{font, vertical_direction, 4};
        SCOPED_TRACE(style_name(style));
        std::vector<std::pair<int, int>> turned;
        for (const auto& [px, py] : draw(x, y, "Up!", {font, horizontal_direction, 4}).pixels) {
            // What lay to the right of the anchor now lies above it, and what lay below lies to
            // the right: (210, 403) turns into (203, 390).
            turned.emplace_back(x + (py - y), y - (px - x));
        }
        // Turning changes which pixel comes first in a row scan, and the lists are compared
        // element by element.
        std::ranges::sort(turned, in_row_order);
        EXPECT_EQ(draw(x, y, "Up!", style).pixels, turned);
    }
    EXPECT_EQ(draw(x, y, "Up", {font_complex, 7, 4}).pixels, draw(x, y, "Up", {font_complex, 0, 4}).pixels)
        << "any other direction draws horizontally";
}

// Text that runs off the screen draws what is on it, exactly as the same text moved fully onto
// the screen would, and nothing else.
TEST(Text, IsClippedAtEveryEdge) {
    struct Shift {
        int x, y;  // where the text goes instead of (200, 200)
    };
    for (const int font : all_fonts) {
        const TextStyle style{font, horizontal_direction, 9};
        SCOPED_TRACE(style_name(style));
        const Drawn whole = draw(200, 200, "HxW", style);
        // If the reference were clipped itself, the pixels it lost would be missing from each
        // expected list below.
        ASSERT_EQ(whole.box, text_bounds(200, 200, "HxW", style))
            << "the reference lies wholly on the screen";
        for (const Shift shift : {Shift{130, 200}, Shift{-230, 200}, Shift{200, -220}, Shift{200, 420},
                                  Shift{560, 440}, Shift{-250, -250}}) {
            SCOPED_TRACE("at (" + std::to_string(shift.x) + ", " + std::to_string(shift.y) + ")");
            std::vector<std::pair<int, int>> expected;
            for (const auto& [px, py] : whole.pixels) {
                // Moves the pixel by the difference between the two anchors. For the shift to x =
                // -230 that is -430, so column 450 lands on 20 and column 250 falls off the left
                // edge.
                const int sx = px + shift.x - 200;
                const int sy = py + shift.y - 200;
                if (sx >= 0 && sx < screen_width && sy >= 0 && sy < screen_height)
                    expected.emplace_back(sx, sy);
            }
            std::ranges::sort(expected, in_row_order);
            EXPECT_EQ(draw(shift.x, shift.y, "HxW", style).pixels, expected);
        }
    }
}

// Text that starts off the screen and runs away from it, in either direction.
TEST(Text, FarOffTheScreenDrawsNothingAndItsBoundsSaturate) {
    // Long enough that adding its length to an anchor near the end of int would overflow. At size
    // 10 the default font needs 80 pixels a letter, 80000 in all.
    const std::string long_text(1000, 'W');
    for (const int font : all_fonts) {
        for (const int direction : {horizontal_direction, vertical_direction}) {
            const TextStyle style{font, direction, 10};
            SCOPED_TRACE(style_name(style));
            // The nearer anchors are still farther off than the text is long: 80000 pixels from
            // -1000000 end about 920000 short of the screen.
            for (const auto& [x, y] :
                 {std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, 0},
                  std::pair{0, INT_MIN}, std::pair{-1000000, 100}, std::pair{100, 1000000}}) {
                EXPECT_TRUE(draw(x, y, long_text, style).pixels.empty()) << "at " << x << ", " << y;
            }
            // Ten pixels from both limits, so horizontal text passes the right one and vertical
            // text the top one.
            const TextBounds huge = text_bounds(INT_MAX - 10, INT_MIN + 10, long_text, style);
            ASSERT_FALSE(huge.empty);
            // A sum that wrapped round would put the right side left of the left one, or the
            // bottom above the top.
            EXPECT_LE(huge.left, huge.right);
            EXPECT_LE(huge.top, huge.bottom);
            // Which side is held at its limit depends on the direction, so either one will do.
            EXPECT_TRUE(huge.right == INT_MAX || huge.top == INT_MIN) << huge;
        }
    }
}

}  // namespace
}  // namespace platform
